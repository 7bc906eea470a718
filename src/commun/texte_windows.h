// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// UTF-8 text turned into the UTF-16 of the W functions and back, names that are not valid
// UTF-16 included.

#include "commun/utf8.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ibead::win32 {

// Names on disk are UTF-16 that may hold a lone surrogate. They travel as UTF-8 where a
// lone surrogate keeps its own three bytes (ED A0..BF xx, as WTF-8 writes it), so that
// the name found is the name opened; a valid name gives plain UTF-8.
inline std::string en_utf8(std::wstring_view large) {
    std::string texte;
    texte.reserve(large.size());
    for (std::size_t k = 0; k < large.size(); ++k) {
        char32_t c = static_cast<char16_t>(large[k]);
        if (c >= 0xD800 && c < 0xDC00 && k + 1 < large.size()) {
            const char32_t bas = static_cast<char16_t>(large[k + 1]);
            if (bas >= 0xDC00 && bas < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (bas - 0xDC00);
                ++k;
            }
        }
        ajouter_utf8(texte, c);
    }
    return texte;
}

// The UTF-16 of en_utf8's text. Strict otherwise: text that is not such UTF-8 (a cut or
// overlong sequence, a stray byte) names no file, rather than a file with replacement
// characters in its name.
inline std::optional<std::wstring> en_utf16(std::string_view texte) {
    std::wstring large;
    large.reserve(texte.size());
    std::size_t k = 0;
    while (k < texte.size()) {
        const auto o = static_cast<unsigned char>(texte[k]);
        std::size_t n;
        char32_t c;
        char32_t min;
        if (o < 0x80) {
            n = 1;
            c = o;
            min = 0;
        } else if (o >= 0xC2 && o < 0xE0) {
            n = 2;
            c = o & 0x1F;
            min = 0x80;
        } else if (o >= 0xE0 && o < 0xF0) {
            n = 3;
            c = o & 0x0F;
            min = 0x800;
        } else if (o >= 0xF0 && o < 0xF5) {
            n = 4;
            c = o & 0x07;
            min = 0x10000;
        } else {
            return std::nullopt;
        }
        if (texte.size() - k < n) {
            return std::nullopt;
        }
        for (std::size_t j = 1; j < n; ++j) {
            const auto suite = static_cast<unsigned char>(texte[k + j]);
            if ((suite & 0xC0) != 0x80) {
                return std::nullopt;
            }
            c = (c << 6) | (suite & 0x3F);
        }
        if (c < min || c > 0x10FFFF) {
            return std::nullopt;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            large += static_cast<wchar_t>(0xD800 + (c >> 10));
            large += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        } else {
            large += static_cast<wchar_t>(c);
        }
        k += n;
    }
    return large;
}

} // namespace ibead::win32
