// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/encodages.h"

#include "settings/champs.h"

#include <cmath>

namespace ibead {

void ecrire_option(Tampon& t, std::size_t o, int index) {
    t[o] = static_cast<std::uint8_t>(index);
}

std::optional<int> lire_option(const Tampon& t, std::size_t o, int nb_boutons) {
    const int index = t[o];
    if (index >= nb_boutons) {
        return std::nullopt;
    }
    return index;
}

void ecrire_frequence(Tampon& t, std::size_t o, std::uint32_t khz) {
    const std::uint32_t haut = khz / 65536;
    const std::uint32_t milieu = (khz - 65536 * haut) / 256;
    const std::uint32_t bas = khz - 65536 * haut - 256 * milieu;
    t[o] = static_cast<std::uint8_t>(bas);
    t[o + 1] = static_cast<std::uint8_t>(milieu);
    t[o + 2] = static_cast<std::uint8_t>(haut);
}

std::uint32_t lire_frequence(const Tampon& t, std::size_t o) {
    return t[o] + 256u * t[o + 1] + 65536u * t[o + 2];
}

void copier_freq_courante(Tampon& t, int k) {
    const std::size_t source = champs::freq_preset(k);
    for (std::size_t i = 0; i < 3; ++i) {
        t[champs::freq_courante + i] = t[source + i];
    }
}

void ecrire_bande(Tampon& t, std::size_t o, int v) {
    if (v >= 0) {
        t[o] = static_cast<std::uint8_t>(v);
        t[o + 1] = 0;
        t[o + 2] = 0;
    } else {
        t[o] = static_cast<std::uint8_t>(v + 256);
        t[o + 1] = 255;
        t[o + 2] = 255;
    }
}

int lire_bande_brute(const Tampon& t, std::size_t o) {
    const int premier = t[o];
    return premier <= 80 ? premier : premier - 256;
}

std::optional<int> lire_bande(const Tampon& t, std::size_t o) {
    const int v = lire_bande_brute(t, o);
    if (v < bande_min || v > bande_max) {
        return std::nullopt;
    }
    return v;
}

// Row 6's low byte is 26: the player's own table has it so.
const std::array<Niveau, 11> table_niveaux = {{
    {6, 0, 0},
    {210, 204, 12},
    {158, 153, 25},
    {106, 102, 38},
    {54, 51, 51},
    {2, 0, 64},
    {26, 204, 76},
    {154, 153, 89},
    {102, 102, 102},
    {50, 51, 115},
    {254, 255, 127},
}};

void ecrire_niveau(Tampon& t, std::size_t o, int n) {
    const Niveau& ligne = table_niveaux[static_cast<std::size_t>(n)];
    t[o] = ligne[0];
    t[o + 1] = ligne[1];
    t[o + 2] = ligne[2];
}

int lire_niveau(const Tampon& t, std::size_t o) {
    const std::uint8_t haut = t[o + 2];
    for (std::size_t n = 0; n < table_niveaux.size(); ++n) {
        if (table_niveaux[n][2] == haut) {
            return static_cast<int>(n);
        }
    }
    return 5;
}

void ecrire_contraste(Tampon& t, int v) {
    t[champs::contraste] = static_cast<std::uint8_t>(10 * v);
}

int lire_contraste_brut(const Tampon& t) {
    // The default rounding mode sends halves to the even neighbour: 25 reads 2, 35 reads 4.
    return static_cast<int>(std::nearbyint(t[champs::contraste] / 10.0));
}

std::optional<int> lire_contraste(const Tampon& t) {
    const int v = lire_contraste_brut(t);
    if (v > 10) {
        return std::nullopt;
    }
    return v;
}

} // namespace ibead
