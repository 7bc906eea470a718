// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// For the start-up benchmark's programs: milestones printed on stdout as
// "jalon NAME MS" (CLOCK_MONOTONIC), and the end of the program right after the first
// paint of its window, once that paint has been flushed ("jalon peint"). Leaving by _Exit
// keeps the tear-down of the widgets, which no user waits for, out of the measure.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ibead::banc {

inline void jalon(const char* nom) {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::printf("jalon %s %.3f\n", nom, ts.tv_sec * 1e3 + ts.tv_nsec / 1e6);
}

class QuitterApresPeinture : public QObject {
public:
    explicit QuitterApresPeinture(QWidget* fenetre) : QObject(fenetre) {
        fenetre->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (!vu_ && e->type() == QEvent::Paint) {
            vu_ = true;
            // Queued: the paint and its flush to the window finish first.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    jalon("peint");
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(objet, e);
    }

private:
    bool vu_ = false;
};

} // namespace ibead::banc
