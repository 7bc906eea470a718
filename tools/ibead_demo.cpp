// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Helper of the demo player.
//   ibead-demo ecrire FILE [--attributs]
//     writes a realistic settings.dat: every field in range, the FM presets holding Paris
//     stations, the equalizer curves of a player fresh from the box. With --attributs the
//     file is left hidden, system and read-only, as the player has it (on a filesystem
//     other than FAT only read-only exists, as missing write permission).
//   ibead-demo lecteur
//     prints the drive root that the program would take for the player, found by the
//     same scan; exits with 1 when there is none.

#include "plateforme/balayage.h"
#include "plateforme/delai.h"
#include "plateforme/fichier.h"
#include "plateforme/plateforme.h"
#include "settings/champs.h"
#include "settings/courbes_defaut.h"
#include "settings/encodages.h"
#include "settings/tampon.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace ibead;

// Paris transmitters, kHz, in the order of the presets.
constexpr std::array<std::uint32_t, champs::nb_presets> presets_paris = {
    87800,  // France Inter
    89000,  // RFI
    89900,  // TSF Jazz
    90400,  // Nostalgie
    91700,  // France Musique
    92100,  // Mouv'
    93500,  // France Culture
    96000,  // Skyrock
    100300, // NRJ
    101100, // Radio Classique
    103100, // RMC
    104300, // RTL
    104700, // Europe 1
    105100, // FIP
    105500, // France Info
};

// Curves 0 to 9 as the player ships them, curve 10 ("perso") set by its owner.
constexpr std::array<std::int16_t, champs::nb_bandes> courbe_perso = {4, 2, 0, 3, 6};

constexpr int preset_choisi = 4; // France Musique

Tampon image_demo() {
    Tampon t{};
    for (int k = 0; k < champs::nb_presets; ++k) {
        ecrire_frequence(t, champs::freq_preset(k), presets_paris[static_cast<std::size_t>(k)]);
    }
    ecrire_option(t, champs::num_preset_fm, preset_choisi);
    copier_freq_courante(t, preset_choisi);
    for (int p = 0; p < champs::nb_courbes; ++p) {
        for (int b = 0; b < champs::nb_bandes; ++b) {
            const auto& courbe = p == champs::nb_courbes - 1
                                     ? courbe_perso
                                     : courbes_defaut[static_cast<std::size_t>(p)];
            ecrire_bande(t, champs::bande(p, b), courbe[static_cast<std::size_t>(b)]);
        }
    }
    ecrire_option(t, champs::egal_actif, 1);      // Jazz
    ecrire_option(t, champs::mode_repetition, 2); // Répétition tout
    ecrire_option(t, champs::extinction_auto, 3); // 5 mn
    ecrire_option(t, champs::retroeclairage, 2);  // 10 Sec.
    ecrire_option(t, champs::mode_usb, 0);        // I-Bead +charge
    ecrire_option(t, champs::qualite_enreg, 5);   // 44 Khz
    ecrire_option(t, champs::vitesse_defil, 1);   // X 2
    ecrire_option(t, champs::touche_ab, 1);       // Enregistrement
    ecrire_niveau(t, champs::son_3d, 6);
    ecrire_option(t, champs::focus, 0); // Graves
    ecrire_niveau(t, champs::true_bass, 4);
    ecrire_option(t, champs::ecouteurs, 1); // Ecouteurs
    ecrire_contraste(t, 7);
    return t;
}

void dire_echec(const char* quoi, const std::string& chemin, const Echec& e) {
    std::fprintf(stderr, "ibead-demo: %s %s: %s\n", quoi, chemin.c_str(), e.code.message().c_str());
}

int ecrire(const std::string& chemin, bool attributs) {
    auto plateforme = plateforme_systeme();
    // An earlier run may have left it read-only.
    (void)plateforme->fixer_attributs(chemin, Attributs{});
    if (const auto r = ecrire_fichier(chemin, image_demo()); !r) {
        dire_echec("cannot write", chemin, r.echec());
        return 1;
    }
    if (attributs) {
        const auto r = plateforme->fixer_attributs(chemin, Attributs{true, true, true});
        if (!r) {
            dire_echec("cannot set the attributes of", chemin, r.echec());
            return 1;
        }
    }
    return 0;
}

// The program's scan, with the program's patience for a drive that does not answer.
int lecteur() {
    PlateformeDelai plateforme(plateforme_systeme());
    const Trouvaille baladeur = balayer(plateforme, "settings.dat");
    if (baladeur.racine.empty()) {
        return 1;
    }
    std::printf("%s\n", baladeur.racine.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "lecteur") {
        return lecteur();
    }
    if ((args.size() == 2 || args.size() == 3) && args[0] == "ecrire") {
        if (args.size() == 3 && args[2] != "--attributs") {
            return 2;
        }
        return ecrire(args[1], args.size() == 3);
    }
    std::fprintf(stderr, "usage: ibead-demo ecrire FILE [--attributs] | ibead-demo lecteur\n");
    return 2;
}
