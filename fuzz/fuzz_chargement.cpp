// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a settings file, read by the program's file reader and decoded field by
// field in the order of the load, each shown value written back by its control's rule.

#include "memoire.h"

#include "baladeur/chargement.h"
#include "plateforme/fichier.h"
#include "settings/champs.h"
#include "settings/encodages.h"
#include "settings/frequence.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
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

// Each step of the load checks its fields as the page that shows them reads them.
class Decodage final : public EtapesChargement {
public:
    explicit Decodage(Tampon& t) : t_(t) {}

    void courbes_defaut() override {}
    bool egal_actif() override { return option(t_, champs::egal_actif, champs::nb_egal_actif); }
    void frequences() override {
        for (int k = 0; k < champs::nb_presets; ++k) {
            const std::uint32_t khz = lire_frequence(t_, champs::freq_preset(k));
            FUZZ_VERIFIER(khz < (1u << 24));
            for (const char* sep : {".", ","}) {
                const auto relu = texte_freq(freq_texte(khz, sep));
                FUZZ_VERIFIER(relu.has_value() && *relu >= 0 &&
                              static_cast<std::uint32_t>(*relu) + 50 >= khz &&
                              static_cast<std::uint32_t>(*relu) <= khz + 50);
            }
        }
    }
    bool preset_fm() override {
        if (!option(t_, champs::num_preset_fm, champs::nb_num_preset_fm)) {
            return false;
        }
        const int preset = t_[champs::num_preset_fm];
        copier_freq_courante(t_, preset);
        FUZZ_VERIFIER(lire_frequence(t_, champs::freq_courante) ==
                      lire_frequence(t_, champs::freq_preset(preset)));
        return true;
    }
    bool parametres() override {
        return groupes({champs::mode_repetition, champs::qualite_enreg, champs::vitesse_defil,
                        champs::extinction_auto, champs::retroeclairage, champs::mode_usb});
    }
    bool options_srs() override { return groupes({champs::ecouteurs, champs::focus}); }
    bool touche_ab() override { return groupes({champs::touche_ab}); }
    bool contraste() override {
        const std::optional<int> contraste = lire_contraste(t_);
        FUZZ_VERIFIER(contraste.has_value() == (t_[champs::contraste] <= 105));
        if (!contraste) {
            return false;
        }
        FUZZ_VERIFIER(*contraste >= 0 && *contraste <= 10);
        ecrire_contraste(t_, *contraste);
        FUZZ_VERIFIER(lire_contraste(t_) == contraste);
        return true;
    }
    void niveaux() override {
        for (const std::size_t champ : {champs::true_bass, champs::son_3d}) {
            const int niveau = lire_niveau(t_, champ);
            FUZZ_VERIFIER(niveau >= 0 && niveau <= 10);
            ecrire_niveau(t_, champ, niveau);
            FUZZ_VERIFIER(lire_niveau(t_, champ) == niveau);
        }
    }
    // Any curve may be the one shown; each stops at its first band out of range.
    bool courbe_choisie() override {
        for (int p = 0; p < champs::nb_courbes; ++p) {
            Tampon courbe = t_;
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
        return true;
    }
    void fin() override {}

private:
    bool groupes(std::initializer_list<std::size_t> liste) {
        for (const std::size_t champ : liste) {
            if (!option(t_, champ, champs::boutons(champ))) {
                return false;
            }
        }
        return true;
    }

    Tampon& t_;
};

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

    Decodage d(t);
    (void)charger(d);
    return 0;
}
