// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The settings image: byte k of settings.dat in cell k.

#include <array>
#include <cstddef>
#include <cstdint>

namespace ibead {

inline constexpr std::size_t taille_tampon = 600;
using Tampon = std::array<std::uint8_t, taille_tampon>;

} // namespace ibead
