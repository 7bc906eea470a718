// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The default equalizer curves, as the player ships them. No Qt: the demo tool writes them
// too.

#include "settings/champs.h"

#include <array>
#include <cstdint>

namespace ibead {

// By curve then band.
inline constexpr std::array<std::array<std::int16_t, champs::nb_bandes>, champs::nb_courbes>
    courbes_defaut = {{
        {0, 0, 0, 0, 0},
        {12, -2, -4, 0, 8},
        {-4, 8, 8, -2, 0},
        {18, -4, -2, 14, 14},
        {8, 8, 8, -3, 0},
        {12, 12, 2, -7, -12},
        {16, -2, 0, 13, 14},
        {14, 12, 10, -3, -2},
        {-3, 7, 7, 5, 2},
        {0, -3, -1, 7, 0},
        {0, 0, 0, 0, 0},
    }};

} // namespace ibead
