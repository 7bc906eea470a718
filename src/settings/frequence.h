// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Text forms of an FM frequency held in kHz. No Qt.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ibead {

// The text a preset box shows for a frequency: MHz with one decimal, the integer digits
// without leading zeros (none when 0), `separateur` as decimal point. UTF-8.
std::string freq_texte(std::uint32_t khz, std::string_view separateur);

// A box's text read back as kHz; nothing for a bad value.
std::optional<std::int32_t> texte_freq(std::string_view texte);

} // namespace ibead
