// SPDX-FileCopyrightText: 2027 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Threads started for a short task while their creator goes on working. Linux puts a new
// thread on its creator's processor and runs it first there, so that the two take turns on
// one processor while others stand idle; the new thread asks to leave that processor.

namespace ibead {

// The processor the calling thread runs on; -1 where that is not known.
int processeur_courant();
// Keeps the calling thread off `processeur`, when others are allowed to it. Does nothing
// where the system places new threads by itself (Windows) or cannot say.
void quitter_processeur(int processeur);

} // namespace ibead
