// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plateforme/fichier.h"

#include "commun/descripteur_posix.h"
#include "plateforme/appels_fichier.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace ibead {

int (*appels::fermer)(int) = ::close;

using posix::Descripteur;

Resultat<std::size_t> lire_fichier(const std::string& chemin, Tampon& t) {
    int fd_brut;
    do {
        fd_brut = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd_brut < 0 && errno == EINTR);
    Descripteur fd(fd_brut);
    if (!fd.valide()) {
        return echec_errno(Etape::ouverture, errno);
    }
    // Straight into the image: cells read before an error keep their new bytes. What lies
    // past cell 599 is never interpreted, so it is not read.
    std::size_t lus = 0;
    while (lus < t.size()) {
        const ssize_t n = ::read(fd.get(), t.data() + lus, t.size() - lus);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return echec_errno(Etape::lecture, errno);
        }
        if (n == 0) {
            break;
        }
        lus += static_cast<std::size_t>(n);
    }
    // A read-only descriptor has nothing left to lose at close.
    fd.fermer();
    return lus;
}

Resultat<void> ecrire_fichier(const std::string& chemin, const Tampon& t) {
    // In place, never truncated: a longer file keeps its bytes past 599.
    int fd_brut;
    do {
        fd_brut = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    } while (fd_brut < 0 && errno == EINTR);
    Descripteur fd(fd_brut);
    if (!fd.valide()) {
        return echec_errno(Etape::ouverture, errno);
    }
    std::size_t ecrits = 0;
    while (ecrits < t.size()) {
        const ssize_t n =
            ::pwrite(fd.get(), t.data() + ecrits, t.size() - ecrits, static_cast<off_t>(ecrits));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return echec_errno(Etape::ecriture, errno);
        }
        if (n == 0) {
            // No progress and no reason given: treat it as a full device.
            return echec_errno(Etape::ecriture, ENOSPC);
        }
        ecrits += static_cast<std::size_t>(n);
    }
    // The player may be unplugged right after: the bytes must be on the device.
    while (::fsync(fd.get()) != 0) {
        if (errno != EINTR) {
            return echec_errno(Etape::vidage, errno);
        }
    }
    if (const int err = fd.fermer(appels::fermer); err != 0) {
        return echec_errno(Etape::fermeture, err);
    }
    return {};
}

Resultat<void> supprimer_fichier(const std::string& chemin) {
    if (::unlink(chemin.c_str()) != 0) {
        return echec_errno(Etape::suppression, errno);
    }
    return {};
}

namespace {

class FichierPosix : public FichierLecture {
public:
    explicit FichierPosix(int fd) : fd_(fd) {}

    Resultat<std::size_t> lire(char* p, std::size_t n) override {
        for (;;) {
            const ssize_t k = ::read(fd_.get(), p, n);
            if (k >= 0) {
                return static_cast<std::size_t>(k);
            }
            if (errno != EINTR) {
                return echec_errno(Etape::lecture, errno);
            }
        }
    }

    Resultat<void> rembobiner() override {
        if (::lseek(fd_.get(), 0, SEEK_SET) < 0) {
            return echec_errno(Etape::lecture, errno);
        }
        return {};
    }

    std::optional<std::uint64_t> taille() override {
        struct stat st {};
        if (::fstat(fd_.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(st.st_size);
    }

private:
    Descripteur fd_;
};

} // namespace

Resultat<std::unique_ptr<FichierLecture>> ouvrir_lecture(const std::string& chemin) {
    int fd_brut;
    do {
        fd_brut = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd_brut < 0 && errno == EINTR);
    if (fd_brut < 0) {
        return echec_errno(Etape::ouverture, errno);
    }
    auto f = std::make_unique<FichierPosix>(fd_brut);
    // Linux opens a folder for reading; its read fails later with EISDIR. Said at once.
    struct stat st {};
    if (::fstat(fd_brut, &st) == 0 && S_ISDIR(st.st_mode)) {
        return echec_errno(Etape::ouverture, EISDIR);
    }
    return std::unique_ptr<FichierLecture>(std::move(f));
}

} // namespace ibead
