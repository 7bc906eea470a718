// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The drive scan of the start-up, shared by the window, the demo player's helper and the
// benchmarks.

#include "plateforme/plateforme.h"

#include <functional>
#include <string>

namespace ibead {

struct Trouvaille {
    std::string racine; // ends with the separator; empty when no root holds the file
    std::string nom;    // the file's name as the drive lists it
};

// Every drive in the platform's order: its current folder is listed for `nom`, and the
// player is the last root where exactly one such file was listed. A drive that cannot be
// opened leaves the folder where the drive before it put it. The drives are asked through
// `Plateforme::sonder`, which may ask them all at once; the answers are taken in order.
// `apres_listage`, when given, is called after each drive's answer with the folder where
// the file was just found, or an empty text.
Trouvaille balayer(Plateforme& p, const std::string& nom,
                   const std::function<void(const std::string& trouve)>& apres_listage = {});

} // namespace ibead
