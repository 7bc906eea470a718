// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/lancement.h"

#include "app/form1.h"

#include <QApplication>

#include <cstdlib>

namespace ibead {

int lancer(Plateforme& plateforme) {
    Form1 fenetre(plateforme);
    // No player: the start-up has said so; the window is never shown.
    if (!fenetre.Form_Load()) {
        return EXIT_FAILURE;
    }
    fenetre.show();
    return QApplication::exec();
}

} // namespace ibead
