// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's run, from the start-up to the window's close, apart from main so that
// tests can run it over made-up drives.

#include "stations/villes.h"

#include <memory>

namespace ibead {

class Plateforme;

// The town list beside the program, read from now on on a thread of its own: called first
// in main, before Qt starts, so that the start-up finds it read. The platform is then
// lancer's alone once Form_Load has taken the reading.
std::unique_ptr<LectureVillesAnticipee> lire_villes_en_avance(Plateforme& plateforme);

// Builds the window and runs its start-up; when that ends the program (no player), gives
// a failure status at once, after its message, so that a launcher or script can tell.
// Otherwise shows the window and gives the event loop's status when it closes.
// Needs the QApplication.
int lancer(Plateforme& plateforme, std::unique_ptr<LectureVillesAnticipee> villes = {});

} // namespace ibead
