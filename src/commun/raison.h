// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The reason of a failure in the user's words, for every message that names one.

#include <string>
#include <system_error>

namespace ibead {

// French for the common cases, the system's own text otherwise; UTF-8.
std::string raison_echec(std::error_code code);

} // namespace ibead
