// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The mount table as text: escapes, pseudo filesystems, duplicates, order, bad lines.

#include "plateforme/montages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ibead {
namespace {

using Points = std::vector<std::string>;

// Three octal digits after a backslash become one byte when their value fits: \040 is 4 * 8 = 32,
// the space, and \134 is the backslash itself. Text that does not form such an escape comes back
// character for character: \400 would be 256, one more than a byte holds, and \04 lacks a digit.
TEST(DecoderOctal, EchappementsDuNoyauEtCeQuiNEnEstPas) {
    struct Cas {
        std::string brut;
        std::string attendu;
    };
    const Cas cas[] = {
        {R"(/media/I\040BEAD)", "/media/I BEAD"},
        {R"(/mnt/a\011b)", "/mnt/a\tb"},
        {R"(/mnt/a\012b)", "/mnt/a\nb"},
        {R"(/mnt/a\134b)", "/mnt/a\\b"},
        {R"(\040\040)", "  "},
        {R"(/mnt/\303\251t\303\251)", "/mnt/\xc3\xa9t\xc3\xa9"}, // UTF-8 bytes pass through
        {R"(/mnt/a\04)", R"(/mnt/a\04)"},                        // cut short at the end
        {R"(/mnt/a\08x)", R"(/mnt/a\08x)"},                      // not octal
        {R"(/mnt/a\400)", R"(/mnt/a\400)"},                      // beyond a byte
        {R"(/mnt/a\)", R"(/mnt/a\)"},
        {"", ""},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(decoder_octal(c.brut), c.attendu) << c.brut;
    }
}

TEST(LireMontages, ChampsAutourDuSeparateurEtLignesMalFormees) {
    // Ordinary literals here, so \\040 puts a single backslash in the table. Four of the ten lines
    // are kept. The others fail on one point each: empty, no fields, no dash, nothing after the
    // dash, a relative mount point, or a missing field that puts the dash where the mount point
    // belongs. The last line has no newline and still counts.
    const std::string texte =
        "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
        "90 28 8:17 / /media/u/I\\040BEAD rw,nosuid shared:7 master:2 - vfat /dev/sdb1 rw\n"
        "91 28 0:50 / /mnt/sans-champs-optionnels rw - tmpfs tmpfs rw\n"
        "\n"
        "pas une ligne de montage\n"
        "92 28 0:51 / /mnt/sans-tiret rw tmpfs tmpfs rw\n"
        "93 28 0:52 / /mnt/type-manquant rw -\n"
        "94 28 0:53 / relatif rw - tmpfs tmpfs rw\n"
        "95 28 0:54 /mnt/trop-court - tmpfs tmpfs rw\n"
        "96 28 0:55 / /mnt/sans-fin-de-ligne rw - fuse.sshfs h:/ rw";
    const auto m = lire_montages(texte);
    // A wrong count stops the test here, before the indexes below could run past the end.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].point, "/");
    EXPECT_EQ(m[0].type, "ext4");
    EXPECT_EQ(m[1].point, "/media/u/I BEAD");
    EXPECT_EQ(m[1].type, "vfat");
    EXPECT_EQ(m[2].point, "/mnt/sans-champs-optionnels");
    EXPECT_EQ(m[2].type, "tmpfs");
    EXPECT_EQ(m[3].point, "/mnt/sans-fin-de-ligne");
    EXPECT_EQ(m[3].type, "fuse.sshfs");
}

// One line per filesystem type, each on its own mount point.
std::string table(const std::vector<std::pair<std::string, std::string>>& montages) {
    std::string texte;
    int id = 20;
    for (const auto& [point, type] : montages) {
        // Only the point and the type vary. The point is written as given, so a caller that wants
        // a space or an accent must write the octal escape itself.
        texte +=
            std::to_string(id++) + " 1 0:1 / " + point + " rw,relatime - " + type + " source rw\n";
    }
    return texte;
}

TEST(PointsDeMontage, PseudoSystemesDeFichiersEcartes) {
    const char* pseudo[] = {
        "proc",    "sysfs",       "devtmpfs", "devpts",     "cgroup", "cgroup2",   "securityfs",
        "debugfs", "tracefs",     "pstore",   "bpf",        "mqueue", "hugetlbfs", "configfs",
        "fusectl", "binfmt_misc", "autofs",   "rpc_pipefs", "nsfs",   "efivarfs",  "selinuxfs"};
    std::vector<std::pair<std::string, std::string>> montages;
    // Each type gets its own point, so no entry hides another and a failure shows the type in the
    // path.
    for (const char* type : pseudo) {
        montages.emplace_back(std::string("/pseudo/") + type, type);
    }
    // Filesystems that can hold a player's files stay, memory ones included.
    const char* reels[] = {"ext4",  "vfat",    "msdos",      "exfat",   "tmpfs",
                           "ramfs", "fuseblk", "fuse.sshfs", "overlay", "nfs4"};
    Points attendus;
    for (const char* type : reels) {
        montages.emplace_back(std::string("/reel/") + type, type);
        attendus.push_back(std::string("/reel/") + type);
    }
    // The types above are not listed in order, while the result is expected sorted by path.
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(points_de_montage(table(montages)), attendus);
}

TEST(PointsDeMontage, ChaquePointUneFoisDansLOrdreDesOctets) {
    const std::string texte = table({
        {"/media/u/Zed", "vfat"},
        {"/", "ext4"},
        {"/media/u/\\303\\251t\\303\\251", "vfat"}, // non-ASCII sorts after ASCII
        {"/media/u/a", "vfat"},
        {"/media/u/I\\040BEAD", "vfat"},
        {"/media/u/I", "vfat"},
        {"/media/u/I-2", "vfat"},
        {"/mnt/double", "tmpfs"},
        {"/mnt/double", "tmpfs"},
        {"/media/u/a", "vfat"},
    });
    // The order is that of the decoded paths: the space (0x20) comes before '-' (0x2d), whereas
    // the backslash of the escaped form (0x5c) would come after it. Capitals precede small
    // letters, 0xc3 follows both, and a path comes before the longer ones it begins.
    const Points attendus = {"/",
                             "/media/u/I",
                             "/media/u/I BEAD",
                             "/media/u/I-2",
                             "/media/u/Zed",
                             "/media/u/a",
                             "/media/u/\xc3\xa9t\xc3\xa9",
                             "/mnt/double"};
    EXPECT_EQ(points_de_montage(texte), attendus);
}

TEST(PointsDeMontage, LeDernierMontageDUnCheminEstCeluiAtteint) {
    // For one path the later line decides, whichever way the type changes: tmpfs then proc drops
    // the point, autofs then vfat keeps it. Dropping /net does not drop /net/serveur below it.
    const std::string texte = table({
        {"/net", "autofs"},
        {"/net/serveur", "nfs4"}, // mounted through the automount point: kept
        {"/mnt/cache", "tmpfs"},
        {"/mnt/cache", "proc"}, // hidden under a pseudo filesystem: opening would reach it
        {"/mnt/auto", "autofs"},
        {"/mnt/auto", "vfat"}, // the automount has been triggered
    });
    EXPECT_EQ(points_de_montage(texte), (Points{"/mnt/auto", "/net/serveur"}));
}

TEST(PointsDeMontage, TableVideOuIllisible) {
    EXPECT_TRUE(points_de_montage("").empty());
    // Dashes without fields and control bytes give an empty list, the same result as an empty
    // table.
    EXPECT_TRUE(points_de_montage("\n\n - - -\n\x01\x02\n").empty());
}

} // namespace
} // namespace ibead
