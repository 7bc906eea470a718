#include "settings/fichier.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace ibead {

namespace {

// Closes on every path out; the close result is looked at only where it matters.
class Descripteur {
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;

    int get() const { return fd_; }
    bool valide() const { return fd_ >= 0; }
    // Closes now and gives errno of a failed close, 0 otherwise.
    int fermer() {
        const int fd = fd_;
        fd_ = -1;
        // Linux releases the descriptor even when close fails: no retry on EINTR.
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

} // namespace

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
    if (const int err = fd.fermer(); err != 0) {
        return echec_errno(Etape::fermeture, err);
    }
    return {};
}

} // namespace ibead
