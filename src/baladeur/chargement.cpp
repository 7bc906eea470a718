// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "baladeur/chargement.h"

namespace ibead {

bool charger(const Tampon& t, EtapesChargement& e) {
    // The defaults come first: « Valeurs par défaut » must work after a load that stopped.
    e.courbes_defaut();
    // The image is read whole before any control is set: the rules that run meanwhile
    // write only their own field and the current frequency, which no field reads.
    const modele::Lecture lecture = modele::lire(t, e.courbe());
    for (const modele::Valeur& v : lecture.valeurs)
        e.montrer(v);
    if (lecture.refus)
        return false;
    e.fin();
    return true;
}

} // namespace ibead
