// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The FAT attribute byte set for given attributes, and the attributes read from a byte.

#include "plateforme/attributs_fat.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ibead {
namespace {

constexpr std::uint32_t archive = 0x20, dossier = 0x10, volume = 0x08;

TEST(OctetFat, ExactementLesTroisDemandesEtRelus) {
    struct Cas {
        Attributs voulu; // cache, systeme, lecture_seule
        std::uint32_t attendu;
    };
    const Cas cas[] = {
        {{}, 0x00},
        {{true, true, false}, 0x06}, // before a write: read-only cleared, archive too
        {{true, true, true}, 0x07},  // after it: nothing but these three
        {{true, false, true}, 0x03},
        {{false, false, true}, 0x01},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(octet_fat(c.voulu), c.attendu) << std::hex << "0x" << c.attendu;
        EXPECT_EQ(attributs_fat(octet_fat(c.voulu)), c.voulu) << std::hex << "0x" << c.attendu;
    }
}

TEST(AttributsFat, LusDansLOctet) {
    struct Cas {
        std::uint32_t octet;
        Attributs attendu;
    };
    const Cas cas[] = {
        {0x00, {}},
        {archive | dossier | volume, {}},
        {0x01, {false, false, true}},
        {0x02, {true, false, false}},
        {0x04, {false, true, false}},
        {0xff, {true, true, true}},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(attributs_fat(c.octet), c.attendu) << std::hex << "0x" << c.octet;
    }
}

} // namespace
} // namespace ibead
