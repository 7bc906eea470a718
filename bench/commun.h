// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Fixtures shared by the benchmarks: scratch folders, settings images, a station list of
// the size users meet. No Qt.

#include "plateforme/plateforme.h"
#include "settings/tampon.h"

#include <cstddef>
#include <memory>
#include <string>

namespace ibead::banc {

// A fresh folder under `base` (which must exist), ending with '/'.
std::string dossier_temporaire(const std::string& base, const std::string& prefixe);
void supprimer_arbre(const std::string& chemin);
// Writes the whole file at once (created or replaced).
void ecrire_texte(const std::string& chemin, const std::string& texte);

// A valid image as a player writes it. Two variants differ in every field a page shows,
// so loading one after the other moves every control.
Tampon tampon_valide(int variante);

struct Stations {
    std::string texte;       // the whole station_fm2.csv
    int nb_villes = 0;       // records, one per line
    int index_grande = 0;    // the town with many stations, as an index of Combo2
    int nb_grande = 0;       // its station count
    std::string item_grande; // its item in Combo2
};

// `nb_villes` towns of one to ten stations each, with accented names as French lists
// have them (36,000 towns make about 4 MB), except the one at `index_grande`, which has
// `nb_grande`. Deterministic.
Stations generer_stations(int nb_villes, int index_grande, int nb_grande);

// Folder of the running executable, ending with '/'.
std::string dossier_executable();

// The machine's own drives, for the scans that time them, on a table given to the
// platform: the machine's mount table less every drive whose root holds a settings.dat,
// so that a player-like drive that another job left mounted cannot change what they find.
// `ecartes` gets how many were left out. The table lives in `dossier`.
std::unique_ptr<Plateforme> plateforme_de_la_machine(const std::string& dossier, int& ecartes);

} // namespace ibead::banc
