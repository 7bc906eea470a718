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
constexpr std::size_t freq_preset(int k) { return presets_fm + taille_preset * k + 2; }
// First byte of band b of curve p.
constexpr std::size_t bande(int p, int b) { return courbes_egal + 15 * p + 3 * b; }

// Buttons in each option group: a stored index at or beyond this cannot be shown.
inline constexpr int nb_egal_actif = 12;       // Option1
inline constexpr int nb_num_preset_fm = 15;    // Option2
inline constexpr int nb_mode_repetition = 6;   // Option3
inline constexpr int nb_qualite_enreg = 7;     // Option4
inline constexpr int nb_vitesse_defil = 6;     // Option5
inline constexpr int nb_extinction_auto = 5;   // Option6
inline constexpr int nb_retroeclairage = 6;    // Option7
inline constexpr int nb_mode_usb = 2;          // Option8
inline constexpr int nb_ecouteurs = 6;         // Option9
inline constexpr int nb_focus = 2;             // Option10
inline constexpr int nb_touche_ab = 5;         // Option11

} // namespace ibead::champs
