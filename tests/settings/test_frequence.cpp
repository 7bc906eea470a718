// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/frequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

using ibead::freq_texte;
using ibead::texte_freq;

namespace {

// A case's text on one line of plain ASCII, quoted: the test's name is made of it, and must
// be the same at every run.
std::string cite(const char* texte) {
    std::string s = "'";
    for (const char* p = texte; *p != '\0'; ++p) {
        const auto o = static_cast<unsigned char>(*p);
        if (o == '\t') {
            s += "\\t";
        } else if (o == '\n') {
            s += "\\n";
        } else if (o == '\r') {
            s += "\\r";
        } else if (o < 0x20 || o >= 0x7f || o == '\\') {
            static const char hex[] = "0123456789abcdef";
            s += "\\x";
            s += hex[o >> 4];
            s += hex[o & 0xf];
        } else {
            s += static_cast<char>(o);
        }
    }
    return s + "'";
}

struct CasLecture {
    const char* texte;
    std::optional<std::int32_t> khz;
};

void PrintTo(const CasLecture& c, std::ostream* os) {
    *os << cite(c.texte) << " -> " << (c.khz ? std::to_string(*c.khz) : "aucune");
}

class Lecture : public testing::TestWithParam<CasLecture> {};

TEST_P(Lecture, LitLeTexteDUneCase) {
    const auto& c = GetParam();
    EXPECT_EQ(texte_freq(c.texte), c.khz) << '"' << c.texte << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Lecture,
    testing::Values(CasLecture{"95.2", 95200}, CasLecture{"95,2", 95200}, CasLecture{"87.5", 87500},
                    CasLecture{"108.0", 108000}, CasLecture{"87.4", 87400},
                    CasLecture{"108.1", 108100}, CasLecture{"95.25", 95200},
                    CasLecture{"95.", 95000}, CasLecture{"95,", 95000}, CasLecture{"95.x", 95000},
                    CasLecture{"95. 2", 95000}, CasLecture{".5", 500}, CasLecture{".0", 0},
                    CasLecture{"9 5.2", 95200}, CasLecture{" \t9\n5 .2", 95200},
                    // Both separators: "." wins, the integer part stops at the comma.
                    CasLecture{"1,095.2", 1200}, CasLecture{"95.2.3", 95200},
                    CasLecture{"-95.2", -94800}, CasLecture{"+95.2", 95200},
                    CasLecture{"- 95.2", -94800}, CasLecture{"--95.2", 200}, CasLecture{"-.5", 500},
                    // A carriage return is not among the ignored characters.
                    CasLecture{"9\r5.2", 9200},
                    // No radix prefix, no exponent: reading stops there.
                    CasLecture{"&H10.0", 0}, CasLecture{"0x1F.0", 0}, CasLecture{"1e2.0", 1000},
                    CasLecture{"abc.5", 500}, CasLecture{"95.2 MHz", 95200},
                    CasLecture{"95,2é", 95200}, CasLecture{"95.é", 95000},
                    CasLecture{"00000000000000000000095.2", 95200},
                    // Bad values: no separator, nothing, too large.
                    CasLecture{"95", std::nullopt}, CasLecture{"", std::nullopt},
                    CasLecture{"   ", std::nullopt}, CasLecture{"99999999999.0", std::nullopt},
                    CasLecture{"999999999999999999999999999999.0", std::nullopt},
                    // The 32-bit bounds of the result.
                    CasLecture{"2147483.6", 2147483600}, CasLecture{"2147484.0", std::nullopt},
                    CasLecture{"-2147483.0", -2147483000}, CasLecture{"-2147484.0", std::nullopt}));

struct CasTexte {
    std::uint32_t khz;
    const char* separateur;
    const char* texte;
};

void PrintTo(const CasTexte& c, std::ostream* os) {
    *os << c.khz << " kHz, " << cite(c.separateur) << " -> " << cite(c.texte);
}

class Texte : public testing::TestWithParam<CasTexte> {};

TEST_P(Texte, EcritLaFrequenceEnMegahertz) {
    const auto& c = GetParam();
    EXPECT_EQ(freq_texte(c.khz, c.separateur), c.texte) << c.khz;
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Texte,
    testing::Values(CasTexte{95200, ".", "95.2"}, CasTexte{95200, ",", "95,2"},
                    CasTexte{100000, ".", "100.0"}, CasTexte{87500, ".", "87.5"},
                    CasTexte{108000, ",", "108,0"}, CasTexte{0, ".", ".0"}, CasTexte{0, ",", ",0"},
                    CasTexte{49, ".", ".0"}, CasTexte{50, ".", ".1"}, CasTexte{950, ".", "1.0"},
                    // Halfway between two tenths goes up.
                    CasTexte{87550, ".", "87.6"}, CasTexte{87549, ".", "87.5"},
                    CasTexte{99950, ".", "100.0"},
                    // Largest value three bytes can hold, and beyond.
                    CasTexte{16777215, ".", "16777.2"}, CasTexte{4294967295u, ".", "4294967.3"},
                    // A separator of several bytes is written whole.
                    CasTexte{95200, "\xd9\xab",
                             "95\xd9\xab"
                             "2"}));

TEST(AllerRetour, ChaqueDixiemeDeLaBandeRelitSaFrequence) {
    for (std::uint32_t khz = 87500; khz <= 108000; khz += 100) {
        EXPECT_EQ(texte_freq(freq_texte(khz, ".")), static_cast<std::int32_t>(khz));
        EXPECT_EQ(texte_freq(freq_texte(khz, ",")), static_cast<std::int32_t>(khz));
    }
}

} // namespace
