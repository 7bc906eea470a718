// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Finds the i-bead, loads its settings and shows the window; ends when it closes.

#include "app/lancement.h"
#include "plateforme/delai.h"
#include "ui/icone.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setWindowIcon(ibead::icone_programme());
    // A drive that does not answer is given up on after 3 s instead of freezing the start.
    const auto plateforme = std::make_shared<ibead::PlateformeDelai>(ibead::plateforme_systeme());
    return ibead::lancer(*plateforme);
}
