// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Finds the i-bead, loads its settings and shows the window; ends when it closes.

#include "app/lancement.h"
#include "plateforme/delai.h"
#include "ui/icone.h"
#include "ui/langue_police.h"

#include <QApplication>

#include <csignal>
#include <memory>
#include <utility>

int main(int argc, char* argv[]) {
#ifndef _WIN32
    // A standard error that nobody reads any more must not end the program: Qt's warnings
    // and ours go there. A write to a closed pipe then fails with EPIPE.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // A drive that does not answer is given up on after 3 s instead of freezing the start.
    const auto plateforme = std::make_shared<ibead::PlateformeDelai>(ibead::plateforme_systeme());
    // The town list is read while Qt starts and the window is built.
    auto villes = ibead::lire_villes_en_avance(*plateforme);
    QApplication application(argc, argv);
    QApplication::setWindowIcon(ibead::icone_programme());
    // Qt's own texts in French and the window's font, before any window is built; without
    // them the program still runs, with English menus or another font.
    ibead::charger_langue_et_police();
    return ibead::lancer(*plateforme, std::move(villes));
}
