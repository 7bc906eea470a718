// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's run, from the start-up to the window's close, apart from main so that
// tests can run it over made-up drives.

namespace ibead {

class Plateforme;

// Builds the window and runs its start-up; when that ends the program (no player), gives
// a failure status at once, after its message, so that a launcher or script can tell.
// Otherwise shows the window and gives the event loop's status when it closes.
// Needs the QApplication.
int lancer(Plateforme& plateforme);

} // namespace ibead
