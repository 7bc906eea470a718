// SPDX-FileCopyrightText: 2027 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Threads started for a short task while their creator goes on working. Linux puts a new
// thread on its creator's processor and runs it first there, so that the two take turns on
// one processor while others stand idle; the new thread asks to leave that processor.

#include <functional>

namespace ibead {

// Runs `tache` at once on a thread of its own, never behind another task: on a thread that
// has finished its task and waits for another, or else on a new one. A thread waits a
// while before it ends, so that the start-up's short tasks, one after the other, share one
// thread: a thread started and ended per task cost the start-up about 0.5 ms, most of it
// in the first paint, which the ends slowed down. False when no thread could be had;
// `tache` has not run then.
bool lancer_fil(const std::function<void()>& tache);

} // namespace ibead
