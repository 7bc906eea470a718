// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/systeme.h"

#include "commun/descripteur_posix.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ibead::cli {

namespace {

// Writes text to POSIX descriptors, for the standard streams and for exported files alike. Both
// public functions go through tout_ecrire, which repeats write until nothing is left, since one
// call may take only part of the text.
Resultat<void> tout_ecrire(int fd, std::string_view texte) {
    while (!texte.empty()) {
        const ssize_t n = ::write(fd, texte.data(), texte.size());
        if (n < 0) {
            // Interrupted by a signal before any byte went out: the same text is tried again.
            if (errno == EINTR) {
                continue;
            }
            return echec_errno(Etape::ecriture, errno);
        }
        texte.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

} // namespace

Resultat<void> FluxStandard::ecrire(std::string_view texte) {
    return tout_ecrire(numero_, texte);
}

Resultat<void> ecrire_texte(const std::string& chemin, std::string_view texte) {
    posix::Descripteur fd(::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.valide()) {
        return echec_errno(Etape::ouverture, errno);
    }
    if (auto r = tout_ecrire(fd.get(), texte); !r) {
        return r;
    }
    // Closed by hand because a close can still report a failed write, which the destructor would
    // drop.
    if (const int err = fd.fermer(); err != 0) {
        return echec_errno(Etape::fermeture, err);
    }
    return {};
}

} // namespace ibead::cli
