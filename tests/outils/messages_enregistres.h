// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The message boxes of a test, recorded instead of shown.

#include "ui/messages.h"

#include <QStringList>

#include <functional>

namespace ibead {

// Records the messages shown while it lives; the latest one alive records, and the one
// before takes over again when it ends.
class MessagesEnregistres {
public:
    MessagesEnregistres();
    ~MessagesEnregistres();
    MessagesEnregistres(const MessagesEnregistres&) = delete;
    MessagesEnregistres& operator=(const MessagesEnregistres&) = delete;
    QStringList textes;
    // Called with each message as it is shown, while the program waits for it to close.
    std::function<void(const QString&)> pendant;

private:
    Messages::Repondeur precedent_;
};

} // namespace ibead
