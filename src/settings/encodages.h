// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The five encodings of settings.dat. Writers trust their input (controls only produce
// values in range); readers say when a value cannot be shown by its control.

#include "settings/tampon.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace ibead {

// Option index byte.
void ecrire_option(Tampon& t, std::size_t o, int index);
// The index, or nothing when it is at or beyond the group's button count.
std::optional<int> lire_option(const Tampon& t, std::size_t o, int nb_boutons);

// Frequency encoding, kHz, little-endian 24 bits.
void ecrire_frequence(Tampon& t, std::size_t o, std::uint32_t khz);
std::uint32_t lire_frequence(const Tampon& t, std::size_t o);
// Copies the three frequency bytes of preset k into freq_courante.
void copier_freq_courante(Tampon& t, int k);

// Band encoding, 24-bit two's complement of which only the first byte is read back.
inline constexpr int bande_min = -12;
inline constexpr int bande_max = 20;
void ecrire_bande(Tampon& t, std::size_t o, int v);
int lire_bande_brute(const Tampon& t, std::size_t o);          // first byte <= 80 positive
std::optional<int> lire_bande(const Tampon& t, std::size_t o); // nothing outside -12..20

// Level encoding.
using Niveau = std::array<std::uint8_t, 3>; // low, mid, high
extern const std::array<Niveau, 11> table_niveaux;
void ecrire_niveau(Tampon& t, std::size_t o, int n);
// o is the field's first byte (558 or 576); only the high byte, at o + 2, is read.
int lire_niveau(const Tampon& t, std::size_t o); // 5 when no row has that high byte

// Contrast encoding: ten times the value; read rounds half to even.
void ecrire_contraste(Tampon& t, int v);
int lire_contraste_brut(const Tampon& t);
std::optional<int> lire_contraste(const Tampon& t); // nothing above 10

} // namespace ibead
