// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// A preset box's text read back as a frequency: any bytes at all.

#include "memoire.h"

#include "settings/frequence.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    const auto khz = ibead::texte_freq(texte);
    const bool separateur =
        texte.find('.') != std::string_view::npos || texte.find(',') != std::string_view::npos;
    // No separator is a bad value; a value is whole megahertz and one tenth.
    FUZZ_VERIFIER(!khz || separateur);
    FUZZ_VERIFIER(!khz || *khz % 100 == 0);
    // A text the load puts in a box reads back as its frequency within half a tenth.
    if (taille >= 3) {
        const std::uint32_t f = donnees[0] | (donnees[1] << 8) | (donnees[2] << 16);
        for (const char* sep : {".", ","}) {
            const auto relu = ibead::texte_freq(ibead::freq_texte(f, sep));
            FUZZ_VERIFIER(relu && *relu >= 0 && static_cast<std::uint32_t>(*relu) + 50 >= f &&
                          static_cast<std::uint32_t>(*relu) <= f + 50);
        }
    }
    return 0;
}
