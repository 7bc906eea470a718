// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The station list's rules over characters (UTF-32), written as plainly as they read:
// the oracle that the program's UTF-8 code is checked against, by the unit tests, the
// window tests and the fuzz target. The program itself never uses it.

#include "stations/stations.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ibead::reference {

using Texte = std::u32string;
using Vue = std::u32string_view;

constexpr char32_t remplacement = 0xFFFD;

// The characters of bytes meant as UTF-8. A well-formed sequence (Unicode's table of
// well-formed byte sequences) gives its character; the longest start of one that is cut
// short, or a byte that starts none, gives one U+FFFD.
inline Texte depuis_utf8(std::string_view octets) {
    Texte t;
    std::size_t i = 0;
    const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(octets[k]); };
    while (i < octets.size()) {
        const unsigned char b = octet(i);
        std::size_t n = 0;                     // length of the sequence b starts
        // The second byte's range is narrower after four lead bytes: E0 and F0 would otherwise
        // admit overlong forms, ED surrogates, and F4 values above U+10FFFF.
        unsigned char bas = 0x80, haut = 0xBF; // range of the second byte
        if (b < 0x80) {
            n = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 2;
        } else if (b == 0xE0) {
            n = 3;
            bas = 0xA0;
        } else if (b == 0xED) {
            n = 3;
            haut = 0x9F;
        } else if (b >= 0xE1 && b <= 0xEF) {
            n = 3;
        } else if (b == 0xF0) {
            n = 4;
            bas = 0x90;
        } else if (b == 0xF4) {
            n = 4;
            haut = 0x8F;
        } else if (b >= 0xF1 && b <= 0xF3) {
            n = 4;
        }
        // Bytes 80 to C1 and F5 to FF start no sequence, so n is still 0 and each gives its own
        // U+FFFD.
        if (n == 0) {
            t += remplacement;
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F for n = 2, 0x0F for 3, 0x07 for 4. For
        // C3 A9, 3 shifted by six bits plus 0x29 gives U+00E9.
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        std::size_t k = 1;
        for (; k < n && i + k < octets.size(); ++k) {
            const unsigned char suite = octet(i + k);
            // The byte that does not fit is left unread and is decoded next as a possible start:
            // E2 82 61 gives U+FFFD, then "a".
            if (suite < (k == 1 ? bas : 0x80) || suite > (k == 1 ? haut : 0xBF))
                break;
            c = (c << 6) | (suite & 0x3F);
        }
        t += k == n ? c : remplacement;
        i += k;
    }
    return t;
}

inline std::string en_utf8(Vue texte) {
    std::string s;
    for (char32_t c : texte) {
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

// Tells validity by a round trip: ill-formed bytes come back as EF BF BD and so differ from the
// input, while a U+FFFD really present in the input comes back unchanged.
inline bool utf8_valide(std::string_view octets) {
    return en_utf8(depuis_utf8(octets)) == octets;
}

inline Vue extrait1(Vue texte) {
    const auto p = texte.find(U';');
    return p == Vue::npos ? texte : texte.substr(0, p);
}
inline Vue extrait2(Vue texte) {
    const auto p = texte.find(U' ');
    return p == Vue::npos ? texte : texte.substr(0, p);
}
// Without a ";" nothing remains, so "a" and "a;" give the same empty rest.
inline Vue restex(Vue texte) {
    const auto p = texte.find(U';');
    return p == Vue::npos ? Vue{} : texte.substr(p + 1);
}
inline Vue sans_blancs(Vue texte) {
    while (!texte.empty() && texte.front() == U' ')
        texte.remove_prefix(1);
    while (!texte.empty() && texte.back() == U' ')
        texte.remove_suffix(1);
    return texte;
}

// The last character of the trimmed first field is dropped whatever it is: "Paris*;75" gives
// "Paris (75)", and "*;x" gives " (x)".
inline std::optional<Texte> element_ville(Vue enregistrement) {
    const Vue premier = sans_blancs(extrait1(enregistrement));
    if (premier.empty())
        return std::nullopt;
    return Texte(premier.substr(0, premier.size() - 1)) + U" (" +
           Texte(sans_blancs(extrait1(restex(enregistrement)))) + U")";
}
// Undoes element_ville from the last "(", dropping the blank before it too: "Saint-Jean (Lot)
// (46)" gives "Saint-Jean (Lot)". With "(" at position 0, p - 1 would wrap around, hence the test.
inline std::optional<Texte> cle_element(Vue element) {
    const auto p = element.rfind(U'(');
    if (p == Vue::npos || p < 1)
        return std::nullopt;
    return Texte(element.substr(0, p - 1));
}
// The first field is not trimmed here, unlike in element_ville: "F* ;x" is shown as "F (x)" but
// has the key "F*", so "F" does not match it.
inline bool correspond(Vue enregistrement, Vue cle) {
    const Vue premier = extrait1(enregistrement);
    return !premier.empty() && premier.substr(0, premier.size() - 1) == cle;
}
// The body runs before the test, so even an empty record gives one line, a lone blank. An odd
// field count leaves the last name empty: "1.0;S1;2.0" after the town fields gives "1.0 S1" and
// "2.0 ".
inline std::vector<Texte> lignes_stations(Vue enregistrement) {
    std::vector<Texte> lignes;
    Vue reste = restex(restex(enregistrement));
    do {
        const Vue frequence = extrait1(reste);
        reste = restex(reste);
        const Vue nom = extrait1(reste);
        reste = restex(reste);
        lignes.push_back(Texte(frequence) + U' ' + Texte(nom));
    } while (!reste.empty());
    return lignes;
}

// The records of a whole file, split in one go by the rules the reader states.
inline std::vector<Texte> enregistrements(std::string_view octets) {
    const bool marque = octets.substr(0, 3) == "\xEF\xBB\xBF";
    if (marque)
        octets.remove_prefix(3);
    Texte texte;
    // A mark settles the encoding even if some bytes do not decode; without one, a single invalid
    // byte turns the whole text to Windows-1252.
    if (marque || utf8_valide(octets)) {
        texte = depuis_utf8(octets);
    } else {
        for (const char o : octets)
            texte += depuis_1252(static_cast<unsigned char>(o));
    }
    // NULs go before the splitting, so CR NUL LF still counts as one line end.
    std::erase(texte, U'\0');

    std::vector<Texte> tous;
    const std::size_t n = texte.size();
    std::size_t i = 0;
    // Set while a comma still owes a record: ",," gives three empty records and "a,\nb" gives "a",
    // "" and "b", whereas a blank line alone gives none.
    bool apres_virgule = false;
    const auto fin_de_ligne = [&] {
        if (texte[i++] == U'\r' && i < n && texte[i] == U'\n')
            ++i;
    };
    const auto jusqu_a = [&](Vue arrets) { i = std::min(texte.find_first_of(arrets, i), n); };
    for (;;) {
        while (i < n && texte[i] == U' ')
            ++i;
        if (i == n) {
            if (apres_virgule)
                tous.emplace_back();
            return tous;
        }
        if (texte[i] == U'\r' || texte[i] == U'\n') {
            fin_de_ligne();
            if (apres_virgule) {
                tous.emplace_back();
                apres_virgule = false;
            }
            continue;
        }
        apres_virgule = false;
        const bool guillemet = texte[i] == U'"';
        i += guillemet ? 1 : 0;
        const std::size_t debut = i;
        // Inside quotes a comma is text, but a line end stops the record even if the quote is
        // never closed. Outside them, a quote is an ordinary character.
        jusqu_a(guillemet ? U"\"\r\n" : U",\r\n");
        Texte e = texte.substr(debut, i - debut);
        // Only a quoted record can stop on a quote. What follows the closing one is dropped up to
        // the separator: "\"abc\" ;junk, d" gives "abc" and "d".
        if (i < n && texte[i] == U'"') {
            ++i;
            jusqu_a(U",\r\n");
        }
        if (i < n) {
            if (texte[i] == U',') {
                ++i;
                apres_virgule = true;
            } else {
                fin_de_ligne();
            }
        }
        // Cut only once the whole record has been passed over, so the excess is lost and does not
        // start another record.
        if (e.size() > LecteurStations::longueur_max)
            e.resize(LecteurStations::longueur_max);
        tous.push_back(std::move(e));
    }
}

} // namespace ibead::reference
