// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The attribute byte of a FAT directory entry, as FAT_IOCTL_GET_ATTRIBUTES gives it and
// FAT_IOCTL_SET_ATTRIBUTES takes it. The byte set holds exactly hidden, system and
// read-only as asked: archive, which the driver sets on every write, is cleared, and the
// kernel keeps volume and directory from the entry whatever the byte says.

#include "plateforme/plateforme.h"

#include <cstdint>

namespace ibead {

inline constexpr std::uint32_t fat_lecture_seule = 0x01; // ATTR_RO
inline constexpr std::uint32_t fat_cache = 0x02;         // ATTR_HIDDEN
inline constexpr std::uint32_t fat_systeme = 0x04;       // ATTR_SYS

constexpr std::uint32_t octet_fat(Attributs a) {
    return (a.lecture_seule ? fat_lecture_seule : 0u) | (a.cache ? fat_cache : 0u) |
           (a.systeme ? fat_systeme : 0u);
}

constexpr Attributs attributs_fat(std::uint32_t octet) {
    return Attributs{(octet & fat_cache) != 0, (octet & fat_systeme) != 0,
                     (octet & fat_lecture_seule) != 0};
}

} // namespace ibead
