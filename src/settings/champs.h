// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where each field of settings.dat lies. Every other offset belongs to no field and is
// carried through untouched. What each field holds and accepts is in the model's table
// (settings/modele.h).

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

} // namespace ibead::champs
