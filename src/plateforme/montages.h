// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading the mount table as the kernel writes it in /proc/self/mountinfo. Pure text
// work: nothing here opens a mount point, so a hung drive cannot block the listing.

#include <string>
#include <string_view>
#include <vector>

namespace ibead {

struct Montage {
    std::string point; // mount point, escapes decoded
    std::string type;  // filesystem type, e.g. "vfat", "fuse.sshfs"
};

// The kernel writes space, tab, newline and backslash of a path as \ooo (octal).
std::string decoder_octal(std::string_view texte);

// Filesystems that never hold a user's files (kernel interfaces, automount triggers).
bool systeme_pseudo(std::string_view type);

// Every well-formed line, in the table's order; malformed lines are left out.
std::vector<Montage> lire_montages(std::string_view mountinfo);

// The mount points worth probing: each once, as reached by opening the path (the last
// mount on a path hides the earlier ones), pseudo filesystems left out, in ascending
// byte order.
std::vector<std::string> points_de_montage(std::string_view mountinfo);

} // namespace ibead
