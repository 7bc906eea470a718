// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/frequence.h"

#include <limits>

namespace ibead {

std::string freq_texte(std::uint32_t khz, std::string_view separateur) {
    // Tenths of a MHz, halfway cases going up (87550 kHz shows 87.6).
    const std::uint64_t dixiemes = (static_cast<std::uint64_t>(khz) + 50) / 100;
    std::string texte;
    if (dixiemes / 10 != 0)
        texte = std::to_string(dixiemes / 10);
    texte += separateur;
    texte += static_cast<char>('0' + dixiemes % 10);
    return texte;
}

namespace {

bool ignore(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool chiffre(char c) {
    return c >= '0' && c <= '9';
}

// The number a text begins with, blanks, tabs and line feeds ignored, an optional sign,
// stopping at the first character that cannot continue it; 0 when none. Nothing when it
// is too large for any frequency to be built from it.
std::optional<std::int64_t> lire_entier(std::string_view s) {
    // Beyond this no result fits in 32 bits; past it digits are still consumed.
    constexpr std::int64_t plafond = std::int64_t{1} << 40;
    std::size_t i = 0;
    auto sauter = [&] {
        while (i < s.size() && ignore(s[i]))
            ++i;
    };
    sauter();
    bool negatif = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negatif = s[i] == '-';
        ++i;
    }
    std::int64_t valeur = 0;
    bool trop_grand = false;
    for (;; ++i) {
        sauter();
        if (i >= s.size() || !chiffre(s[i]))
            break;
        valeur = valeur * 10 + (s[i] - '0');
        if (valeur > plafond) {
            trop_grand = true;
            valeur = plafond;
        }
    }
    if (trop_grand)
        return std::nullopt;
    return negatif ? -valeur : valeur;
}

} // namespace

std::optional<std::int32_t> texte_freq(std::string_view texte) {
    const char sep = texte.find('.') != std::string_view::npos ? '.' : ',';
    const std::size_t p = texte.find(sep);
    if (p == std::string_view::npos)
        return std::nullopt;
    const auto entier = lire_entier(texte.substr(0, p));
    if (!entier)
        return std::nullopt;
    // Only the one character after the separator counts; anything else reads 0.
    const int decimale = p + 1 < texte.size() && chiffre(texte[p + 1]) ? texte[p + 1] - '0' : 0;
    const std::int64_t khz = *entier * 1000 + decimale * 100;
    if (khz < std::numeric_limits<std::int32_t>::min() ||
        khz > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(khz);
}

} // namespace ibead
