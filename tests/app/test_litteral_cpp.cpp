// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts given at configure time (the addresses of the general page) become C++ literals
// that hold exactly the bytes given: quotes, backslashes, newlines and comment marks
// cannot end the literal or add code.

#include "litteraux_essai.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

// As listed in tests/app/CMakeLists.txt, in the same order.
const char* const attendus[] = {
    "ibead@example.org",
    R"(a"b\c)",
    R"("; int injecte = 0; //)",
    R"(fin */ // \)",
    "ligne 1\nligne 2",
    "\xC3\xA9 \xC3\xBC \xE2\x82\xAC \xE2\x98\x83",
    R"(\x41 \n \u00e9)",
    R"(@ibead_contact_cpp@ ${IBEAD_CONTACT})",
    "a;b",
    "",
};

TEST(LitteralCpp, GardeLesOctetsDonnes) {
    ASSERT_EQ(std::size(litteraux_essai), std::size(attendus));
    for (std::size_t k = 0; k < std::size(attendus); ++k) {
        EXPECT_EQ(std::string(litteraux_essai[k]), std::string(attendus[k])) << "value " << k;
    }
}

} // namespace
