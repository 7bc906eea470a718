// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The reason of a failure in the user's words, for every message that names one.

#include <string>
#include <system_error>

namespace ibead {

// French, UTF-8, for every error the file, listing and attribute calls can give, on either
// system; any other code is told by its number. Never the system's own text: it is English
// on Linux and under Wine.
std::string raison_echec(std::error_code code);

} // namespace ibead
