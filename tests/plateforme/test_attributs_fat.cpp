// Which bits of a FAT attribute byte change when the attributes are set.

#include "plateforme/attributs_fat.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ibead {
namespace {

constexpr std::uint32_t archive = 0x20, dossier = 0x10, volume = 0x08;

TEST(OctetFat, OnlyHiddenSystemAndReadOnlyChange) {
    struct Cas {
        std::uint32_t lu;
        Attributs voulu; // cache, systeme, lecture_seule
        std::uint32_t attendu;
    };
    const Cas cas[] = {
        {0x00, {true, true, true}, 0x07},
        {archive, {true, true, true}, archive | 0x07},
        {archive | 0x07, {false, false, false}, archive},
        {archive | 0x07, {}, archive},
        {0x07, {true, false, false}, 0x02},
        {0x00, {false, true, false}, 0x04},
        {0x00, {false, false, true}, 0x01},
        {archive | 0x01, {true, true, false}, archive | 0x06},
        {dossier | volume | 0x40 | 0x80,
         {true, false, true},
         dossier | volume | 0x40 | 0x80 | 0x03},
        {0xff, {}, 0xf8},
        {0xffffff00u | 0x05, {false, true, false}, 0xffffff00u | 0x04}, // high bits kept too
    };
    for (const auto& c : cas) {
        EXPECT_EQ(octet_fat(c.lu, c.voulu), c.attendu)
            << std::hex << "lu 0x" << c.lu << " cache " << c.voulu.cache << " systeme "
            << c.voulu.systeme << " lecture_seule " << c.voulu.lecture_seule;
    }
}

TEST(AttributsFat, ReadFromTheByte) {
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
