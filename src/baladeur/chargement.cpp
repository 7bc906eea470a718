// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "baladeur/chargement.h"

namespace ibead {

bool charger(EtapesChargement& e) {
    e.courbes_defaut();
    if (!e.egal_actif()) {
        return false;
    }
    e.frequences();
    if (!e.preset_fm() || !e.parametres() || !e.options_srs() || !e.touche_ab() || !e.contraste()) {
        return false;
    }
    e.niveaux();
    if (!e.courbe_choisie()) {
        return false;
    }
    e.fin();
    return true;
}

} // namespace ibead
