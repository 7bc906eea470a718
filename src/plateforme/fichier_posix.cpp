// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plateforme/fichier.h"

#include "commun/descripteur_posix.h"
#include "plateforme/appels_fichier.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace ibead {

int AppelsFichier::ouvrir_systeme(const char* chemin, int drapeaux, mode_t mode) {
    return ::open(chemin, drapeaux, mode);
}

using posix::Descripteur;

namespace {

// Whether the entry can be read to its end without waiting. A pipe without a writer, a
// terminal or a device may keep an open or a read waiting for ever, and some devices act
// on being opened: they are refused before any open. A link is seen here only when links
// are refused.
std::optional<Echec> pas_ordinaire(mode_t mode) {
    if (S_ISLNK(mode)) {
        return echec_ibead(Etape::ouverture, Erreur::lien);
    }
    if (S_ISDIR(mode)) {
        return echec_errno(Etape::ouverture, EISDIR);
    }
    if (!S_ISREG(mode)) {
        return echec_ibead(Etape::ouverture, Erreur::pas_un_fichier_ordinaire);
    }
    return std::nullopt;
}

// What the name is, as the open will find it.
int regarder(const std::string& chemin, Lien lien, struct stat& st) {
    return lien == Lien::suivi ? ::stat(chemin.c_str(), &st) : ::lstat(chemin.c_str(), &st);
}

int sans_lien(Lien lien) {
    return lien == Lien::refuse ? O_NOFOLLOW : 0;
}

// Why an open failed. A pipe without a reader or a socket answers ENXIO to an open for
// writing, the system's words for a missing device; a link that leads nowhere is not
// followed to create its target, which a failed write would leave behind half written; a
// link met where links are refused answers ELOOP.
Echec echec_ouverture(const std::string& chemin, int err, Lien lien) {
    struct stat st {};
    if ((err == ENXIO || err == ELOOP) && regarder(chemin, lien, st) == 0) {
        if (auto e = pas_ordinaire(st.st_mode)) {
            return *e;
        }
    }
    if (err == ENOENT && ::lstat(chemin.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        return echec_ibead(Etape::ouverture, Erreur::pas_un_fichier_ordinaire);
    }
    return echec_errno(Etape::ouverture, err);
}

// A regular file opened for reading. The open itself does not wait, since the entry may
// have become a pipe since it was looked at; what it opened is looked at again, and only
// then are the reads made to wait as usual.
Resultat<int> ouvrir_ordinaire(const std::string& chemin, const AppelsFichier& appels, Lien lien) {
    struct stat st {};
    if (regarder(chemin, lien, st) != 0) {
        return echec_errno(Etape::ouverture, errno);
    }
    if (auto e = pas_ordinaire(st.st_mode)) {
        return *e;
    }
    int fd;
    do {
        fd = appels.ouvrir(chemin.c_str(),
                           O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | sans_lien(lien), 0);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return echec_ouverture(chemin, errno, lien);
    }
    std::optional<Echec> refus;
    if (::fstat(fd, &st) != 0) {
        refus = echec_errno(Etape::ouverture, errno);
    } else if (auto e = pas_ordinaire(st.st_mode)) {
        refus = e;
    } else if (const int drapeaux = ::fcntl(fd, F_GETFL);
               drapeaux < 0 || ::fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK) != 0) {
        refus = echec_errno(Etape::ouverture, errno);
    }
    if (refus) {
        ::close(fd);
        return *refus;
    }
    return fd;
}

} // namespace

Resultat<std::size_t> lire_fichier(const std::string& chemin, std::span<std::uint8_t> octets,
                                   Lien lien) {
    return lire_fichier(chemin, octets, AppelsFichier{}, lien);
}

Resultat<std::size_t> lire_fichier(const std::string& chemin, std::span<std::uint8_t> octets,
                                   const AppelsFichier& appels, Lien lien) {
    const auto ouvert = ouvrir_ordinaire(chemin, appels, lien);
    if (!ouvert) {
        return ouvert.echec();
    }
    Descripteur fd(*ouvert);
    // Straight into the bytes given: those read before an error keep their new values.
    // What lies past them is never interpreted, so it is not read.
    std::size_t lus = 0;
    while (lus < octets.size()) {
        const ssize_t n = ::read(fd.get(), octets.data() + lus, octets.size() - lus);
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

namespace {

int ouvrir_ecriture(const AppelsFichier& appels, const std::string& chemin, int drapeaux) {
    int fd;
    do {
        // Without waiting: a pipe without a reader fails at once instead of blocking.
        fd = appels.ouvrir(chemin.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | drapeaux,
                           0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

Resultat<void> ecrire_fichier(const std::string& chemin, std::span<const std::uint8_t> octets,
                              bool* cree, Lien lien) {
    return ecrire_fichier(chemin, octets, cree, AppelsFichier{}, lien);
}

Resultat<void> ecrire_fichier(const std::string& chemin, std::span<const std::uint8_t> octets,
                              bool* cree, const AppelsFichier& appels, Lien lien) {
    if (cree != nullptr) {
        *cree = false;
    }
    // Some devices act on being opened: what is there is looked at first, and what was
    // opened again below, since the entry may change in between.
    if (struct stat st{}; regarder(chemin, lien, st) == 0) {
        if (auto e = pas_ordinaire(st.st_mode)) {
            return *e;
        }
    }
    // In place, never truncated: a longer file keeps its bytes past the ones given. Whether
    // the file is new comes from the open itself: an existing entry is opened as it is, and
    // only an O_EXCL creation counts as made here. A file that appears between the two is
    // opened as it is, and counts as not made.
    bool nouveau = false;
    const int suivre = sans_lien(lien);
    int fd_brut = ouvrir_ecriture(appels, chemin, suivre);
    if (fd_brut < 0 && errno == ENOENT) {
        fd_brut = ouvrir_ecriture(appels, chemin, O_CREAT | O_EXCL);
        nouveau = fd_brut >= 0;
        if (fd_brut < 0 && errno == EEXIST) {
            fd_brut = ouvrir_ecriture(appels, chemin, suivre);
        }
    }
    if (cree != nullptr) {
        *cree = nouveau;
    }
    Descripteur fd(fd_brut);
    if (!fd.valide()) {
        return echec_ouverture(chemin, errno, lien);
    }
    // Not one byte into a pipe that has a reader, nor into a device.
    if (struct stat st{}; ::fstat(fd.get(), &st) != 0) {
        return echec_errno(Etape::ouverture, errno);
    } else if (auto e = pas_ordinaire(st.st_mode)) {
        return *e;
    }
    std::size_t ecrits = 0;
    while (ecrits < octets.size()) {
        const ssize_t n = ::pwrite(fd.get(), octets.data() + ecrits, octets.size() - ecrits,
                                   static_cast<off_t>(ecrits));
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
    while (appels.vider(fd.get()) != 0) {
        if (errno != EINTR) {
            return echec_errno(Etape::vidage, errno);
        }
    }
    if (const int err = fd.fermer(appels.fermer); err != 0) {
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
    return ouvrir_lecture(chemin, AppelsFichier{});
}

Resultat<std::unique_ptr<FichierLecture>> ouvrir_lecture(const std::string& chemin,
                                                         const AppelsFichier& appels) {
    const auto ouvert = ouvrir_ordinaire(chemin, appels, Lien::suivi);
    if (!ouvert) {
        return ouvert.echec();
    }
    return std::unique_ptr<FichierLecture>(std::make_unique<FichierPosix>(*ouvert));
}

} // namespace ibead
