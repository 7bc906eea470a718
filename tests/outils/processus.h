// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A program run as a user runs it, its two output streams kept in files, its exit status
// read. No Qt. Arguments and paths are UTF-8; on Windows they reach the program in UTF-16.

#include <string>
#include <vector>

namespace essai {

enum class SortieStandard {
    gardee,      // kept, in Issue::sortie
    tube_ferme,  // a pipe whose reader is gone before the program starts (POSIX only)
    disque_plein // /dev/full (Linux only)
};

struct Issue {
    int code = -1; // the exit status; -1 when it could not be started or was killed
    std::string sortie;
    std::string erreurs;
};

Issue lancer_programme(const std::string& programme, const std::vector<std::string>& arguments,
                       SortieStandard sortie = SortieStandard::gardee);

} // namespace essai
