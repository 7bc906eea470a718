// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plateforme/plateforme_linux.h"

#include "commun/descripteur_posix.h"
#include "plateforme/attributs_fat.h"
#include "plateforme/montages.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <linux/msdos_fs.h>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace ibead {

using posix::Descripteur;

namespace {

class AccesFatNoyau final : public AccesFat {
public:
    Resultat<bool> est_fat(int fd) override {
        struct statfs fs {};
        if (::fstatfs(fd, &fs) != 0) {
            return echec_errno(Etape::attributs, errno);
        }
        return fs.f_type == MSDOS_SUPER_MAGIC; // vfat and msdos alike
    }
    Resultat<std::uint32_t> lire(int fd) override {
        __u32 octet = 0;
        if (::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &octet) != 0) {
            return echec_errno(Etape::attributs, errno);
        }
        return std::uint32_t{octet};
    }
    Resultat<void> ecrire(int fd, std::uint32_t octet) override {
        __u32 valeur = octet;
        if (::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &valeur) != 0) {
            return echec_errno(Etape::attributs, errno);
        }
        return {};
    }
};

// Why `st` is not the player's own file: a link, a folder, or anything but a regular file.
std::optional<Echec> pas_le_fichier(const struct stat& st, Etape etape) {
    if (S_ISLNK(st.st_mode)) {
        return echec_ibead(etape, Erreur::lien);
    }
    if (S_ISDIR(st.st_mode)) {
        return echec_errno(etape, EISDIR);
    }
    if (!S_ISREG(st.st_mode)) {
        return echec_ibead(etape, Erreur::pas_un_fichier_ordinaire);
    }
    return std::nullopt;
}

// The player's file itself, for the attribute calls: named without being opened (O_PATH:
// no device acts on that, no read permission is needed, a pipe cannot hang) and without
// following a link, then looked at through that descriptor, which the calls then act on.
Resultat<int> designer_le_fichier(const std::string& chemin) {
    const int fd = ::open(chemin.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return echec_errno(Etape::attributs, errno);
    }
    struct stat st {};
    std::optional<Echec> refus;
    if (::fstat(fd, &st) != 0) {
        refus = echec_errno(Etape::attributs, errno);
    } else {
        refus = pas_le_fichier(st, Etape::attributs);
    }
    if (refus) {
        ::close(fd);
        return *refus;
    }
    return fd;
}

// The file an O_PATH descriptor names, as a path that leads to it and to nothing else: its
// name is never looked up a second time. fchmod and ioctl take no O_PATH descriptor.
std::string par_le_descripteur(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// /proc files announce no size: read to the end.
bool lire_tout(const std::string& chemin, std::string& texte) {
    Descripteur fd(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return false;
    }
    char bloc[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), bloc, sizeof bloc);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            return true;
        }
        texte.append(bloc, static_cast<std::size_t>(n));
    }
}

char minuscule(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII case folding only: the names looked for are plain ASCII.
bool meme_nom(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return minuscule(x) == minuscule(y);
           });
}

} // namespace

std::unique_ptr<AccesFat> acces_fat_noyau() {
    return std::make_unique<AccesFatNoyau>();
}

PlateformeLinux::PlateformeLinux(std::unique_ptr<AccesFat> fat, std::string mountinfo)
    : fat_(std::move(fat)), mountinfo_(std::move(mountinfo)) {}

std::vector<std::string> PlateformeLinux::lecteurs() {
    std::string texte;
    if (!lire_tout(mountinfo_, texte)) {
        return {};
    }
    // Written as roots, ending with the separator, in the order of the mount paths.
    auto points = points_de_montage(texte);
    for (auto& point : points) {
        if (point.back() != '/') {
            point.push_back('/');
        }
    }
    return points;
}

Resultat<std::string> PlateformeLinux::dossier_courant(const std::string& lecteur) {
    // Opening is the probe: a mount point that cannot be opened is a drive not ready. Opened
    // as opendir opens it, without the status opendir then asks for its buffer.
    const int fd = ::open(lecteur.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0) {
        return echec_errno(Etape::dossier, errno);
    }
    ::close(fd);
    std::string dossier = lecteur;
    if (dossier.empty() || dossier.back() != '/') {
        dossier.push_back('/');
    }
    return dossier;
}

bool PlateformeLinux::est_racine(const std::string& dossier) {
    if (dossier.empty() || dossier.back() != '/') {
        return false;
    }
    const auto racines = lecteurs();
    return std::find(racines.begin(), racines.end(), dossier) != racines.end();
}

Resultat<std::vector<std::string>> PlateformeLinux::lister(const std::string& dossier,
                                                           const std::string& nom, Lien lien) {
    DIR* d = ::opendir(dossier.c_str());
    if (d == nullptr) {
        return echec_errno(Etape::listage, errno);
    }
    const int fd = ::dirfd(d);
    std::vector<std::string> noms;
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(d);
        if (e == nullptr) {
            const int err = errno;
            ::closedir(d);
            if (err != 0) {
                return echec_errno(Etape::listage, err);
            }
            break;
        }
        const std::string n = e->d_name;
        if (!meme_nom(n, nom)) {
            continue;
        }
        bool fichier = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN || (e->d_type == DT_LNK && lien == Lien::suivi)) {
            // The file list shows what opening the name reaches; where links are refused,
            // the entry itself.
            struct stat st {};
            fichier =
                ::fstatat(fd, e->d_name, &st, lien == Lien::suivi ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode);
        }
        if (fichier) {
            noms.push_back(n);
        }
    }
    std::sort(noms.begin(), noms.end());
    return noms;
}

Resultat<std::uint64_t> PlateformeLinux::taille(const std::string& chemin) {
    // One look, which is the measure: nothing is opened.
    struct stat st {};
    if (::lstat(chemin.c_str(), &st) != 0) {
        return echec_errno(Etape::taille, errno);
    }
    if (auto e = pas_le_fichier(st, Etape::taille)) {
        return *e;
    }
    return static_cast<std::uint64_t>(st.st_size);
}

namespace {

// Both attribute calls start alike: the file itself named and looked at, then whether it
// lies on FAT. `fat` gets a descriptor that the FAT ioctls take, opened from the one looked
// at; `autre` the one looked at.
template <class T, class SurFat, class Ailleurs>
Resultat<T> selon_systeme(AccesFat& acces, const std::string& chemin, SurFat fat, Ailleurs autre) {
    const auto designe = designer_le_fichier(chemin);
    if (!designe) {
        return designe.echec();
    }
    Descripteur lieu(*designe);
    const auto est_fat = acces.est_fat(lieu.get());
    if (!est_fat) {
        return est_fat.echec();
    }
    if (*est_fat) {
        Descripteur fd(::open(par_le_descripteur(lieu.get()).c_str(),
                              O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (fd.get() < 0) {
            return echec_errno(Etape::attributs, errno);
        }
        return fat(fd.get());
    }
    return autre(lieu.get());
}

} // namespace

Resultat<void> PlateformeLinux::fixer_attributs(const std::string& chemin, Attributs a) {
    return selon_systeme<void>(
        *fat_, chemin, [&](int fd) { return fat_->ecrire(fd, octet_fat(a)); },
        [&](int lieu) -> Resultat<void> {
            // Elsewhere read-only is the lack of write permission; hidden and system have
            // no equivalent and are left aside.
            struct stat st {};
            if (::fstat(lieu, &st) != 0) {
                return echec_errno(Etape::attributs, errno);
            }
            const mode_t mode = st.st_mode & 07777;
            const mode_t voulu = a.lecture_seule ? (mode & ~mode_t{0222}) : (mode | S_IWUSR);
            if (voulu != mode && ::chmod(par_le_descripteur(lieu).c_str(), voulu) != 0) {
                return echec_errno(Etape::attributs, errno);
            }
            return {};
        });
}

Resultat<Attributs> PlateformeLinux::lire_attributs(const std::string& chemin) {
    return selon_systeme<Attributs>(
        *fat_, chemin,
        [&](int fd) -> Resultat<Attributs> {
            const auto lu = fat_->lire(fd);
            if (!lu) {
                return lu.echec();
            }
            return attributs_fat(*lu);
        },
        [](int lieu) -> Resultat<Attributs> {
            struct stat st {};
            if (::fstat(lieu, &st) != 0) {
                return echec_errno(Etape::attributs, errno);
            }
            Attributs a;
            a.lecture_seule = (st.st_mode & 0222) == 0;
            return a;
        });
}

std::string PlateformeLinux::dossier_programme() {
    std::string chemin(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", chemin.data(), chemin.size());
    if (n > 0 && static_cast<std::size_t>(n) < chemin.size()) {
        chemin.resize(static_cast<std::size_t>(n));
        const auto barre = chemin.rfind('/');
        if (barre != std::string::npos) {
            return chemin.substr(0, barre + 1);
        }
    }
    // No /proc: the working folder is the best guess left.
    char* courant = ::getcwd(nullptr, 0);
    if (courant == nullptr) {
        return "./";
    }
    std::string dossier = courant;
    ::free(courant);
    if (dossier.back() != '/') {
        dossier.push_back('/');
    }
    return dossier;
}

std::unique_ptr<Plateforme> plateforme_systeme() {
    return std::make_unique<PlateformeLinux>();
}

} // namespace ibead
