// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// A profile for `importer`: any bytes at all. Refused whole or accepted whole; what it
// accepts writes values that read back as given, and their profile reads back the same.

#include "memoire.h"

#include "cli/profil.h"
#include "settings/modele.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    using namespace ibead;
    const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    const cli::Profil p = cli::lire_profil(texte);
    const auto lignes = static_cast<int>(std::count(texte.begin(), texte.end(), '\n')) + 1;
    for (const cli::Faute& f : p.fautes) {
        FUZZ_VERIFIER(f.ligne >= 1 && f.ligne <= lignes && !f.message.empty());
    }
    // All or nothing.
    FUZZ_VERIFIER(p.fautes.empty() || p.changements.empty());

    // Over an image made of the input's own bytes.
    Tampon t{};
    for (std::size_t k = 0; k < t.size() && taille > 0; ++k) {
        t[k] = donnees[k % taille];
    }
    std::vector<modele::Valeur> valeurs;
    for (const cli::Changement& c : p.changements) {
        FUZZ_VERIFIER(c.ligne >= 1 && c.ligne <= lignes);
        FUZZ_VERIFIER(modele::changer(t, *c.champ, c.valeur));
        valeurs.push_back({c.champ, c.valeur});
    }
    for (const modele::Valeur& v : valeurs) {
        const modele::Lu lu = modele::lire(t, *v.champ);
        FUZZ_VERIFIER(lu.valeur &&
                      modele::texte(*v.champ, *lu.valeur) == modele::texte(*v.champ, v.valeur));
    }
    const cli::Profil relu = cli::lire_profil(cli::texte_profil(valeurs));
    FUZZ_VERIFIER(relu.fautes.empty() && relu.changements.size() == valeurs.size());
    for (std::size_t k = 0; k < valeurs.size(); ++k) {
        FUZZ_VERIFIER(relu.changements[k].champ == valeurs[k].champ &&
                      relu.changements[k].valeur == valeurs[k].valeur);
    }
    return 0;
}
