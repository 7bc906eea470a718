// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where each field of settings.dat lies. Every other offset belongs to no field and is
// carried through untouched.

#include <cstddef>

namespace ibead::champs {

// Offsets of the fields (first byte of multi-byte fields).
inline constexpr std::size_t freq_courante = 111; // 3 bytes, frequency encoding
inline constexpr std::size_t num_preset_fm = 120;
inline constexpr std::size_t presets_fm = 127; // 15 records of 6 bytes
inline constexpr std::size_t egal_actif = 234;
inline constexpr std::size_t mode_repetition = 252;
inline constexpr std::size_t extinction_auto = 261;
inline constexpr std::size_t retroeclairage = 270;
inline constexpr std::size_t mode_usb = 288;
inline constexpr std::size_t qualite_enreg = 315;
inline constexpr std::size_t courbes_egal = 324; // 11 curves x 5 bands x 3 bytes
inline constexpr std::size_t vitesse_defil = 504;
inline constexpr std::size_t touche_ab = 531;
inline constexpr std::size_t son_3d = 558; // 3 bytes, level encoding
inline constexpr std::size_t focus = 567;
inline constexpr std::size_t true_bass = 576; // 3 bytes, level encoding
inline constexpr std::size_t ecouteurs = 585;
inline constexpr std::size_t contraste = 594;

inline constexpr int nb_presets = 15;
inline constexpr std::size_t taille_preset = 6;
inline constexpr int nb_courbes = 11;
inline constexpr int nb_bandes = 5;

// Frequency bytes of preset k (bytes 2 to 4 of its record).
constexpr std::size_t freq_preset(int k) {
    return presets_fm + taille_preset * k + 2;
}
// First byte of band b of curve p.
constexpr std::size_t bande(int p, int b) {
    return courbes_egal + 15 * p + 3 * b;
}

// Each option group of the form: its field and its number of buttons. A stored index at or
// beyond that number cannot be shown.
struct Groupe {
    const char* nom; // the form's control
    std::size_t champ;
    int boutons;
};
inline constexpr Groupe groupes[] = {
    {"Option1", egal_actif, 12},    {"Option2", num_preset_fm, 15}, {"Option3", mode_repetition, 6},
    {"Option4", qualite_enreg, 7},  {"Option5", vitesse_defil, 6},  {"Option6", extinction_auto, 5},
    {"Option7", retroeclairage, 6}, {"Option8", mode_usb, 2},       {"Option9", ecouteurs, 6},
    {"Option10", focus, 2},         {"Option11", touche_ab, 5},
};

// The button count of the group stored at `champ`; 0 for a field that is no option group.
constexpr int boutons(std::size_t champ) {
    for (const Groupe& g : groupes) {
        if (g.champ == champ) {
            return g.boutons;
        }
    }
    return 0;
}

inline constexpr int nb_egal_actif = boutons(egal_actif);
inline constexpr int nb_num_preset_fm = boutons(num_preset_fm);
inline constexpr int nb_mode_repetition = boutons(mode_repetition);
inline constexpr int nb_qualite_enreg = boutons(qualite_enreg);
inline constexpr int nb_vitesse_defil = boutons(vitesse_defil);
inline constexpr int nb_extinction_auto = boutons(extinction_auto);
inline constexpr int nb_retroeclairage = boutons(retroeclairage);
inline constexpr int nb_mode_usb = boutons(mode_usb);
inline constexpr int nb_ecouteurs = boutons(ecouteurs);
inline constexpr int nb_focus = boutons(focus);
inline constexpr int nb_touche_ab = boutons(touche_ab);
// One preset button per preset.
static_assert(nb_num_preset_fm == nb_presets);

} // namespace ibead::champs
