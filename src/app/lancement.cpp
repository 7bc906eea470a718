// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/lancement.h"

#include "app/form1.h"

#include <QApplication>

#include <cstdlib>
#include <string>
#include <utility>

namespace ibead {

std::unique_ptr<LectureVillesAnticipee> lire_villes_en_avance(Plateforme& plateforme) {
    return std::make_unique<LectureVillesAnticipee>(
        plateforme, dossier_du_programme(plateforme) + std::string(nom_liste_stations));
}

int lancer(Plateforme& plateforme, std::unique_ptr<LectureVillesAnticipee> villes) {
    Form1 fenetre(plateforme, std::move(villes));
    // No player: the start-up has said so; the window is never shown.
    if (!fenetre.Form_Load()) {
        return EXIT_FAILURE;
    }
    fenetre.show();
    return QApplication::exec();
}

} // namespace ibead
