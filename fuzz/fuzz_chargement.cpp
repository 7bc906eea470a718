// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a settings file, read by the program's file reader and decoded field by
// field in the order of the load, each shown value written back by its control's rule.

#include "memoire.h"

#include "fm/frequence.h"
#include "plateforme/fichier.h"
#include "settings/champs.h"
#include "settings/encodages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using namespace ibead;

// An option group: the index when the group can show it, as its rule stores it again.
bool option(Tampon& t, std::size_t champ, int nb) {
    const std::optional<int> v = lire_option(t, champ, nb);
    FUZZ_VERIFIER(v.has_value() == (t[champ] < nb));
    if (!v) {
        return false;
    }
    Tampon avant = t;
    ecrire_option(t, champ, *v);
    FUZZ_VERIFIER(t == avant);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    static fuzz::FichierMemoire fichier;
    fichier.remplir(donnees, taille);

    // Cells past a short file keep what they held.
    Tampon t;
    t.fill(0xA5);
    const auto lus = lire_fichier(fichier.chemin(), t);
    FUZZ_VERIFIER(lus.ok());
    const std::size_t n = std::min(taille, t.size());
    FUZZ_VERIFIER(*lus == n);
    FUZZ_VERIFIER(n == 0 || std::memcmp(t.data(), donnees, n) == 0);
    FUZZ_VERIFIER(std::all_of(t.begin() + static_cast<std::ptrdiff_t>(n), t.end(),
                              [](std::uint8_t c) { return c == 0xA5; }));

    if (!option(t, champs::egal_actif, champs::nb_egal_actif)) {
        return 0;
    }
    for (int k = 0; k < champs::nb_presets; ++k) {
        const std::uint32_t khz = lire_frequence(t, champs::freq_preset(k));
        FUZZ_VERIFIER(khz < (1u << 24));
        for (const char* sep : {".", ","}) {
            const auto relu = texte_freq(freq_texte(khz, sep));
            FUZZ_VERIFIER(relu.has_value() && *relu >= 0 &&
                          static_cast<std::uint32_t>(*relu) + 50 >= khz &&
                          static_cast<std::uint32_t>(*relu) <= khz + 50);
        }
    }
    if (!option(t, champs::num_preset_fm, champs::nb_num_preset_fm)) {
        return 0;
    }
    const int preset = t[champs::num_preset_fm];
    copier_freq_courante(t, preset);
    FUZZ_VERIFIER(lire_frequence(t, champs::freq_courante) ==
                  lire_frequence(t, champs::freq_preset(preset)));
    const std::pair<std::size_t, int> groupes[] = {
        {champs::mode_repetition, champs::nb_mode_repetition},
        {champs::qualite_enreg, champs::nb_qualite_enreg},
        {champs::vitesse_defil, champs::nb_vitesse_defil},
        {champs::extinction_auto, champs::nb_extinction_auto},
        {champs::retroeclairage, champs::nb_retroeclairage},
        {champs::mode_usb, champs::nb_mode_usb},
        {champs::ecouteurs, champs::nb_ecouteurs},
        {champs::focus, champs::nb_focus},
        {champs::touche_ab, champs::nb_touche_ab},
    };
    for (const auto& [champ, nb] : groupes) {
        if (!option(t, champ, nb)) {
            return 0;
        }
    }
    const std::optional<int> contraste = lire_contraste(t);
    FUZZ_VERIFIER(contraste.has_value() == (t[champs::contraste] <= 105));
    if (!contraste) {
        return 0;
    }
    FUZZ_VERIFIER(*contraste >= 0 && *contraste <= 10);
    ecrire_contraste(t, *contraste);
    FUZZ_VERIFIER(lire_contraste(t) == contraste);
    for (const std::size_t champ : {champs::true_bass, champs::son_3d}) {
        const int niveau = lire_niveau(t, champ);
        FUZZ_VERIFIER(niveau >= 0 && niveau <= 10);
        ecrire_niveau(t, champ, niveau);
        FUZZ_VERIFIER(lire_niveau(t, champ) == niveau);
    }
    // Any curve may be the one shown; each stops at its first band out of range.
    for (int p = 0; p < champs::nb_courbes; ++p) {
        Tampon courbe = t;
        for (int b = 0; b < champs::nb_bandes; ++b) {
            const std::size_t o = champs::bande(p, b);
            const std::optional<int> v = lire_bande(courbe, o);
            FUZZ_VERIFIER(v.has_value() == (courbe[o] <= 20 || courbe[o] >= 244));
            if (!v) {
                break;
            }
            FUZZ_VERIFIER(*v >= bande_min && *v <= bande_max);
            ecrire_bande(courbe, o, *v);
            FUZZ_VERIFIER(lire_bande(courbe, o) == v);
        }
    }
    return 0;
}
