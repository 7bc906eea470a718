// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Names between the UTF-16 of Windows and the UTF-8 the program carries: every name found
// comes back the same, lone surrogates included; text that is no such UTF-8 names nothing.

#include "commun/texte_windows.h"

#include <gtest/gtest.h>

#include <string>

using ibead::win32::en_utf16;
using ibead::win32::en_utf8;

namespace {

std::wstring unites(std::u16string_view u) {
    return std::wstring(u.begin(), u.end());
}

TEST(TexteWindows, ChaqueNomRevientLeMeme) {
    const std::u16string noms[] = {
        u"",
        u"settings.dat",
        u"cl\u00e9",
        u"\U0001F3B5 musique",
        u"a\xD800",       // a high surrogate at the end
        u"\xDC00z",       // a low surrogate alone
        u"\xD800\xD800z", // two high ones
        u"\xDBFF\xDFFF",  // the last pair
    };
    for (const auto& nom : noms) {
        const std::wstring large = unites(nom);
        const auto retour = en_utf16(en_utf8(large));
        ASSERT_TRUE(retour) << en_utf8(large);
        EXPECT_EQ(*retour, large) << en_utf8(large);
    }
}

TEST(TexteWindows, UnNomValideDonneDeLUtf8) {
    EXPECT_EQ(en_utf8(unites(u"cl\u00e9 \U0001F3B5")), "cl\xC3\xA9 \xF0\x9F\x8E\xB5");
    // A lone surrogate keeps its own three bytes.
    EXPECT_EQ(en_utf8(unites(u"\xD800")), "\xED\xA0\x80");
}

TEST(TexteWindows, CeQuiNEstPasDeLUtf8NeNommeRien) {
    for (const char* faux :
         {"cl\xE9", "\x80", "\xC0\x80", "\xE2\x82", "\xF4\x90\x80\x80", "\xF0\x9F\x8E", "\xFF"}) {
        EXPECT_FALSE(en_utf16(faux)) << faux;
    }
}

} // namespace
