// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Profiles: the settings as text, one `nom = valeur` line per field, in UTF-8, with blank
// lines and lines starting with '#' skipped. The same lines as `montrer` prints and as
// `changer` takes (`nom=valeur`).

#include "commun/resultat.h"
#include "settings/modele.h"
#include "settings/tampon.h"

#include <string>
#include <string_view>
#include <vector>

namespace ibead::cli {

struct Changement {
    const modele::Champ* champ;
    int valeur;
    int ligne = 0; // in the profile, from 1; 0 on the command line
};

struct Faute {
    int ligne; // from 1
    std::string message;
};

struct Profil {
    std::vector<Changement> changements; // in the profile's order
    std::vector<Faute> fautes;           // every line refused; none when all can be applied
};

// One `nom = valeur`: the field and the value it accepts, or why not, in French.
Resultat<Changement, std::string> lire_affectation(std::string_view texte);

// Every line checked: a profile is applied whole or not at all. A name given twice is
// refused, so that no line is silently overridden.
Profil lire_profil(std::string_view texte);

// A value as `montrer` and `exporter` write it.
std::string ligne(const modele::Champ& c, int valeur);
// A profile holding `valeurs` (those not given are left out).
std::string texte_profil(const std::vector<modele::Valeur>& valeurs);

} // namespace ibead::cli
