// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/page_differee.h"

namespace ibead {

void PageDifferee::setVisible(bool visible) {
    if (visible)
        construire();
    QGroupBox::setVisible(visible);
}

void PageDifferee::construire() {
    if (construite_)
        return;
    // Set first: what the building calls must not start it again.
    construite_ = true;
    construire_controles();
    emit controles_construits();
}

} // namespace ibead
