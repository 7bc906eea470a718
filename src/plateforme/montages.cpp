// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plateforme/montages.h"

#include <algorithm>
#include <array>
#include <map>

namespace ibead {

namespace {

// Turns mount table text into a sorted list of paths in two passes. lire_montages cuts the text
// into lines, splits each with champs and decodes its mount point; points_de_montage then folds
// the result into one entry per path and drops the types systeme_pseudo knows. The fields are
// views into the caller's text, valid only as long as it is, whereas each Montage owns its
// strings. Nothing is kept between calls.
bool octal(char c) {
    return c >= '0' && c <= '7';
}

// Splits on single spaces, as the kernel separates mountinfo fields.
std::vector<std::string_view> champs(std::string_view ligne) {
    std::vector<std::string_view> resultat;
    std::size_t debut = 0;
    while (debut <= ligne.size()) {
        std::size_t fin = ligne.find(' ', debut);
        if (fin == std::string_view::npos) {
            fin = ligne.size();
        }
        // A run of spaces, or one at either end, gives no empty field, so positions in the result
        // count real fields only.
        if (fin > debut) {
            resultat.push_back(ligne.substr(debut, fin - debut));
        }
        debut = fin + 1;
    }
    return resultat;
}

} // namespace

std::string decoder_octal(std::string_view texte) {
    std::string resultat;
    resultat.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size(); ++i) {
        // A backslash without three octal digits after it is kept as it stands.
        if (texte[i] == '\\' && i + 3 < texte.size() && octal(texte[i + 1]) &&
            octal(texte[i + 2]) && octal(texte[i + 3])) {
            const int valeur =
                (texte[i + 1] - '0') * 64 + (texte[i + 2] - '0') * 8 + (texte[i + 3] - '0');
            // "\040" gives 0*64 + 4*8 + 0 = 32, a space. Three digits can reach 511, which no byte
            // holds: such a sequence is copied unchanged.
            if (valeur <= 0xff) {
                resultat.push_back(static_cast<char>(valeur));
                i += 3;
                continue;
            }
        }
        resultat.push_back(texte[i]);
    }
    return resultat;
}

bool systeme_pseudo(std::string_view type) {
    static constexpr std::array<std::string_view, 33> pseudo = {
        "anon_inodefs", "autofs",  "binfmt_misc", "bpf",     "cgroup",     "cgroup2",
        "configfs",     "cpuset",  "debugfs",     "devfs",   "devpts",     "devtmpfs",
        "efivarfs",     "fusectl", "hugetlbfs",   "mqueue",  "nfsd",       "nsfs",
        "pipefs",       "proc",    "pstore",      "resctrl", "rpc_pipefs", "securityfs",
        "selinuxfs",    "smackfs", "sockfs",      "sysfs",   "tracefs",    "usbfs",
        "xenfs",        "binder",  "fuse.lxcfs",
    };
    return std::find(pseudo.begin(), pseudo.end(), type) != pseudo.end();
}

std::vector<Montage> lire_montages(std::string_view mountinfo) {
    std::vector<Montage> resultat;
    std::size_t debut = 0;
    while (debut < mountinfo.size()) {
        std::size_t fin = mountinfo.find('\n', debut);
        if (fin == std::string_view::npos) {
            fin = mountinfo.size();
        }
        const auto ligne = champs(mountinfo.substr(debut, fin - debut));
        debut = fin + 1;
        // id, parent, major:minor, root, mount point, options, optional fields..., "-",
        // type, source, super options.
        const auto tiret = std::find(ligne.begin(), ligne.end(), std::string_view("-"));
        // Six fields must precede the dash, which makes ligne[4] valid, and at least the type must
        // follow it.
        if (tiret == ligne.end() || tiret - ligne.begin() < 6 || ligne.end() - tiret < 2) {
            continue;
        }
        // Decoded only after the split: an escaped space in a path would otherwise cut the field
        // in two.
        std::string point = decoder_octal(ligne[4]);
        if (point.empty() || point.front() != '/') {
            continue;
        }
        resultat.push_back(Montage{std::move(point), std::string(*(tiret + 1))});
    }
    return resultat;
}

std::vector<std::string> points_de_montage(std::string_view mountinfo) {
    std::map<std::string, std::string> visibles; // point -> type of the last mount there
    for (auto& m : lire_montages(mountinfo)) {
        visibles[std::move(m.point)] = std::move(m.type);
    }
    std::vector<std::string> resultat;
    for (const auto& [point, type] : visibles) {
        // Filtered after the fold, not before: with vfat then autofs mounted on one path, autofs
        // hides vfat and the path is left out.
        if (!systeme_pseudo(type)) {
            resultat.push_back(point);
        }
    }
    return resultat; // std::map keeps std::string's byte order
}

} // namespace ibead
