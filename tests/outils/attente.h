// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How long a test waits for what normally comes at once (a window shown, a popup closed, a
// thread that returns): far above any normal answer, since it costs nothing when the answer
// comes, and a loaded machine (under Wine, on one busy core) may take seconds.

namespace essai {

inline constexpr int attente_max_ms = 60000;

} // namespace essai
