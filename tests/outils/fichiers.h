// SPDX-FileCopyrightText: 2027 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A real file's bytes read and written whole, as the tests look at what a step left. No Qt.

#include "settings/tampon.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace essai {

inline std::string contenu(const std::filesystem::path& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void poser(const std::filesystem::path& chemin, const std::string& octets) {
    std::ofstream(chemin, std::ios::binary) << octets;
}

inline std::string octets(const ibead::Tampon& t) {
    return {t.begin(), t.end()};
}

} // namespace essai
