// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line: the player's settings read and changed from a terminal or a script.

#include "cli/commandes.h"
#include "cli/systeme.h"
#include "plateforme/delai.h"

#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include "commun/texte_windows.h"
#else
#include <csignal>
#endif

namespace {

int lancer(std::vector<std::string> arguments) {
    // A drive that does not answer is given up on after 3 s, as at the window's start.
    const auto plateforme = std::make_shared<ibead::PlateformeDelai>(ibead::plateforme_systeme());
    ibead::cli::FluxStandard sortie(1);
    ibead::cli::FluxStandard erreurs(2);
    return ibead::cli::executer(arguments, *plateforme, sortie, erreurs);
}

} // namespace

#ifdef _WIN32
// The arguments as Windows holds them, UTF-16, turned into the UTF-8 that paths travel in.
int wmain(int argc, wchar_t* argv[]) {
    std::vector<std::string> arguments;
    for (int k = 1; k < argc; ++k) {
        arguments.push_back(ibead::win32::en_utf8(argv[k]));
    }
    return lancer(std::move(arguments));
}
#else
int main(int argc, char* argv[]) {
    // A reader that went away (| head) is a write error to report, not a signal to die of.
    std::signal(SIGPIPE, SIG_IGN);
    return lancer(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
