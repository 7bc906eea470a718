// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading and writing settings.dat on real files in a temporary folder.

#include "commun/raison.h"
#include "plateforme/appels_fichier.h"
#include "plateforme/fichier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace ibead {
namespace {

// The settings file's 600 bytes; this floor knows only bytes.
using Tampon = std::array<std::uint8_t, 600>;

std::vector<std::uint8_t> contenu(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void poser(const fs::path& p, const std::vector<std::uint8_t>& octets) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(octets.data()),
            static_cast<std::streamsize>(octets.size()));
}

std::vector<std::uint8_t> suite(std::size_t n, std::uint8_t graine) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t k = 0; k < n; ++k) {
        v[k] = static_cast<std::uint8_t>(k * 13 + graine);
    }
    return v;
}

// "f0", "f600"...: appended rather than "f" + text, which GCC 12 wrongly warns about at -O2
// (-Wrestrict).
std::string nom_taille(std::size_t taille) {
    std::string nom = "f";
    nom += std::to_string(taille);
    return nom;
}

Tampon rempli(std::uint8_t valeur) {
    Tampon t;
    t.fill(valeur);
    return t;
}

int descripteurs_ouverts() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) {
        ++n;
    }
    return n;
}

void attendre_echec(const Echec& e, Etape etape, int err) {
    EXPECT_EQ(e.etape, etape);
    EXPECT_EQ(e.code.category(), std::generic_category());
    EXPECT_EQ(e.code.value(), err) << e.code.message();
}

// The opens that succeeded through the calls passed in: what is not a regular file must
// never be opened at all, since some devices act on being opened.
int ouvertures_reussies = 0;
int ouvrir_en_comptant(const char* chemin, int drapeaux, mode_t mode) {
    const int fd = AppelsFichier::ouvrir_systeme(chemin, drapeaux, mode);
    if (fd >= 0) {
        ++ouvertures_reussies;
    }
    return fd;
}
AppelsFichier appels_comptes() {
    ouvertures_reussies = 0;
    AppelsFichier appels;
    appels.ouvrir = ouvrir_en_comptant;
    return appels;
}

class Fichier : public ::testing::Test {
protected:
    void SetUp() override {
        char modele[] = "/tmp/ibead-fichier-XXXXXX";
        ASSERT_NE(::mkdtemp(modele), nullptr);
        dossier_ = modele;
        // Reachable by the unprivileged user of the permission tests.
        fs::permissions(dossier_, fs::perms::owner_all | fs::perms::group_exec |
                                      fs::perms::others_exec | fs::perms::group_read |
                                      fs::perms::others_read);
    }
    void TearDown() override {
        // Only folders need their bits back for the removal, and only this test's own: a
        // link, even to a folder, is never followed (it may lead to a system device).
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dossier_, ec)) {
            if (fs::is_directory(e.symlink_status(ec))) {
                fs::permissions(e.path(), fs::perms::owner_all,
                                fs::perm_options::add | fs::perm_options::nofollow, ec);
            }
        }
        fs::remove_all(dossier_, ec);
    }
    // Devices like the system's null, zero and full, made in this test's folder: root only,
    // and only where the folder's filesystem lets a device be opened. Empty otherwise.
    std::vector<fs::path> peripheriques() const {
        struct statvfs fs_dossier {};
        if (::geteuid() != 0 || ::statvfs(dossier_.c_str(), &fs_dossier) != 0 ||
            (fs_dossier.f_flag & ST_NODEV) != 0) {
            return {};
        }
        std::vector<fs::path> faits;
        for (const auto& [nom, mineur] : {std::pair{"null", 3}, {"zero", 5}, {"full", 7}}) {
            const fs::path p = dossier_ / (std::string("peripherique-") + nom);
            if (::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, mineur)) == 0) {
                faits.push_back(p);
            }
        }
        return faits;
    }
    fs::path dossier_;
};

// --- Reading -----------------------------------------------------------------------------

TEST_F(Fichier, UnFichierAbsentEstUneErreurAvecSaRaison) {
    Tampon t = rempli(9);
    const auto r = lire_fichier((dossier_ / "settings.dat").string(), t);
    ASSERT_FALSE(r.ok());
    attendre_echec(r.echec(), Etape::ouverture, ENOENT);
    EXPECT_EQ(t, rempli(9));

    const auto r2 = lire_fichier((dossier_ / "absent" / "settings.dat").string(), t);
    ASSERT_FALSE(r2.ok());
    attendre_echec(r2.echec(), Etape::ouverture, ENOENT);
}

TEST_F(Fichier, LitAutantDeCellulesQueLeFichierEnContient) {
    struct Cas {
        std::size_t taille;
        std::size_t remplies;
    };
    const Cas cas[] = {{0, 0}, {1, 1}, {10, 10}, {599, 599}, {600, 600}, {601, 600}, {5000, 600}};
    for (const Cas& c : cas) {
        const fs::path p = dossier_ / nom_taille(c.taille);
        const auto octets = suite(c.taille, 5);
        poser(p, octets);
        // Cells the file does not reach keep what they held.
        Tampon t = rempli(0xA5);
        const auto r = lire_fichier(p.string(), t);
        ASSERT_TRUE(r.ok()) << c.taille << ": " << r.echec().code.message();
        EXPECT_EQ(r.valeur(), c.remplies) << c.taille;
        for (std::size_t k = 0; k < t.size(); ++k) {
            const std::uint8_t attendu = k < c.remplies ? octets[k] : 0xA5;
            ASSERT_EQ(t[k], attendu) << "size " << c.taille << ", cell " << k;
        }
    }
}

TEST_F(Fichier, UnDossierEstRefuseAussitotSansGarderDeDescripteur) {
    fs::create_directory(dossier_ / "settings.dat");
    const int avant = descripteurs_ouverts();
    Tampon t = rempli(3);
    const auto r = lire_fichier((dossier_ / "settings.dat").string(), t);
    ASSERT_FALSE(r.ok());
    attendre_echec(r.echec(), Etape::ouverture, EISDIR);
    EXPECT_EQ(descripteurs_ouverts(), avant);
    EXPECT_EQ(t, rempli(3));
}

// A pipe or a device, named directly or through a link, is refused before anything waits on
// it: a pipe without a writer blocks its open, /dev/zero never ends.
TEST_F(Fichier, CeQuiNEstPasUnFichierOrdinaireEstRefuseSansAttendre) {
    const fs::path tube = dossier_ / "tube";
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    fs::create_symlink(tube, dossier_ / "lien_tube");
    std::vector<fs::path> chemins = {tube, dossier_ / "lien_tube"};
    const auto faits = peripheriques();
    chemins.insert(chemins.end(), faits.begin(), faits.end());
    if (faits.size() > 1) {
        fs::create_symlink(faits[1], dossier_ / "settings.dat"); // zero: a read never ends
        chemins.push_back(dossier_ / "settings.dat");
    }
    const int avant = descripteurs_ouverts();
    // A wait would hang the suite: it ends the test instead.
    ::alarm(20);
    for (const auto& c : chemins) {
        SCOPED_TRACE(c);
        // Where links are refused, a link is refused as such, whatever it leads to.
        const bool lien = fs::is_symlink(c);
        for (const Lien mode : {Lien::suivi, Lien::refuse}) {
            SCOPED_TRACE(mode == Lien::suivi ? "links followed" : "links refused");
            Tampon t = rempli(7);
            const auto appels = appels_comptes();
            const auto r = lire_fichier(c.string(), t, appels, mode);
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.echec().etape, Etape::ouverture);
            EXPECT_EQ(r.echec().code, lien && mode == Lien::refuse
                                          ? Erreur::lien
                                          : Erreur::pas_un_fichier_ordinaire)
                << r.echec().code.message();
            EXPECT_EQ(t, rempli(7));
            EXPECT_EQ(ouvertures_reussies, 0);
        }
        const auto appels = appels_comptes();
        const auto ouvert = ouvrir_lecture(c.string(), appels);
        ASSERT_FALSE(ouvert.ok());
        EXPECT_EQ(ouvert.echec().code, Erreur::pas_un_fichier_ordinaire);
        EXPECT_EQ(ouvertures_reussies, 0);
    }
    ::alarm(0);
    EXPECT_EQ(descripteurs_ouverts(), avant);
}

// Where links are refused a regular file is read and written as anywhere, and a link to
// one is refused without its target being touched; where they are followed, it is used.
TEST_F(Fichier, UnLienVersUnFichierOrdinaireEstSuiviOuRefuse) {
    const fs::path cible = dossier_ / "ailleurs.dat";
    const fs::path lien = dossier_ / "settings.dat";
    const fs::path propre = dossier_ / "propre.dat";
    poser(cible, suite(600, 9));
    poser(propre, suite(600, 4));
    fs::create_symlink(cible, lien);
    ::chmod(cible.c_str(), 0664);

    Tampon t = rempli(0);
    ASSERT_TRUE(lire_fichier(propre.string(), t, Lien::refuse).ok());
    ASSERT_TRUE(ecrire_fichier(propre.string(), rempli(0x21), nullptr, Lien::refuse).ok());
    EXPECT_EQ(contenu(propre), std::vector<std::uint8_t>(600, 0x21));

    const auto lu = lire_fichier(lien.string(), t, Lien::refuse);
    ASSERT_FALSE(lu.ok());
    EXPECT_EQ(lu.echec().code, Erreur::lien);
    bool cree = true;
    const auto ecrit = ecrire_fichier(lien.string(), rempli(0x22), &cree, Lien::refuse);
    ASSERT_FALSE(ecrit.ok());
    EXPECT_EQ(ecrit.echec().etape, Etape::ouverture);
    EXPECT_EQ(ecrit.echec().code, Erreur::lien);
    EXPECT_FALSE(cree);
    EXPECT_EQ(contenu(cible), suite(600, 9));
    EXPECT_TRUE(fs::is_symlink(lien));

    ASSERT_TRUE(ecrire_fichier(lien.string(), rempli(0x23), nullptr, Lien::suivi).ok());
    EXPECT_EQ(contenu(cible), std::vector<std::uint8_t>(600, 0x23));
    ASSERT_TRUE(lire_fichier(lien.string(), t, Lien::suivi).ok());
    EXPECT_EQ(t, rempli(0x23));
    struct stat st {};
    ASSERT_EQ(::stat(cible.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

// --- Writing -----------------------------------------------------------------------------

TEST_F(Fichier, UnFichierAbsentEstCreeAvecLesSixCentsCellules) {
    const fs::path p = dossier_ / "settings.dat";
    const auto octets = suite(600, 11);
    Tampon t;
    for (std::size_t k = 0; k < t.size(); ++k) {
        t[k] = octets[k];
    }
    ASSERT_TRUE(ecrire_fichier(p.string(), t).ok());
    EXPECT_EQ(contenu(p), octets);

    Tampon relu = rempli(0);
    const auto r = lire_fichier(p.string(), relu);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valeur(), 600u);
    EXPECT_EQ(relu, t);
}

TEST_F(Fichier, UnFichierExistantEstEcritEnPlace) {
    const Tampon t = rempli(0x5A);
    for (std::size_t taille :
         {std::size_t{0}, std::size_t{10}, std::size_t{600}, std::size_t{601}, std::size_t{2000}}) {
        const fs::path p = dossier_ / nom_taille(taille);
        const auto avant = suite(taille, 77);
        poser(p, avant);
        ASSERT_TRUE(ecrire_fichier(p.string(), t).ok()) << taille;
        // The first 600 bytes are the image; a longer file keeps its tail.
        std::vector<std::uint8_t> attendu = avant;
        attendu.resize(std::max<std::size_t>(taille, 600));
        std::fill_n(attendu.begin(), 600, std::uint8_t{0x5A});
        EXPECT_EQ(contenu(p), attendu) << "size " << taille;
    }
}

// The flush comes after every byte is in the file, and a failed one fails the write.
struct Vidage {
    fs::path chemin;
    int err = 0; // what the flush fails with; 0: it succeeds
    int appels = 0;
    bool octets_deja_la = false;
};
Vidage* vidage = nullptr;

int vider_observe(int fd) {
    Vidage& v = *vidage;
    ++v.appels;
    const auto lu = contenu(v.chemin);
    v.octets_deja_la = lu.size() >= 600 && std::all_of(lu.begin(), lu.begin() + 600,
                                                       [](std::uint8_t o) { return o == 0x4D; });
    if (v.err != 0) {
        errno = v.err;
        return -1;
    }
    return ::fsync(fd);
}

TEST_F(Fichier, LEcritureAtteintLeSupportAvantDeReussir) {
    struct Remise {
        ~Remise() { vidage = nullptr; }
    } remise;
    AppelsFichier appels;
    appels.vider = vider_observe;
    const fs::path p = dossier_ / "settings.dat";
    for (const int err : {0, EIO, EINVAL, ENOSPC}) {
        SCOPED_TRACE(err);
        poser(p, suite(600, 1));
        Vidage v{p, err};
        vidage = &v;
        const int avant = descripteurs_ouverts();
        const auto r = ecrire_fichier(p.string(), rempli(0x4D), nullptr, appels);
        EXPECT_EQ(v.appels, 1);
        EXPECT_TRUE(v.octets_deja_la);
        EXPECT_EQ(descripteurs_ouverts(), avant);
        if (err == 0) {
            EXPECT_TRUE(r.ok()) << r.echec().code.message();
        } else {
            ASSERT_FALSE(r.ok());
            attendre_echec(r.echec(), Etape::vidage, err);
        }
    }
}

// A write the file refuses part way: here past the size a process may give a file, which
// the system enforces even on root.
TEST_F(Fichier, UneEcritureArreteeEnCoursNommeLEtape) {
    const fs::path p = dossier_ / "settings.dat";
    struct rlimit avant {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &avant), 0);
    const auto signal_avant = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite = avant;
    limite.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    const int fd_avant = descripteurs_ouverts();
    const auto r = ecrire_fichier(p.string(), rempli(0x61));
    const int fd_apres = descripteurs_ouverts();
    ::setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, signal_avant);
    ASSERT_FALSE(r.ok());
    attendre_echec(r.echec(), Etape::ecriture, EFBIG);
    EXPECT_EQ(raison_echec(r.echec().code), "le fichier est trop grand");
    EXPECT_EQ(fd_apres, fd_avant);
    EXPECT_EQ(contenu(p), std::vector<std::uint8_t>(100, 0x61));
}

TEST_F(Fichier, UneEcritureQuiNePeutOuvrirNommeLEtape) {
    const Tampon t{};
    auto r = ecrire_fichier((dossier_ / "absent" / "settings.dat").string(), t);
    ASSERT_FALSE(r.ok());
    attendre_echec(r.echec(), Etape::ouverture, ENOENT);

    fs::create_directory(dossier_ / "settings.dat");
    r = ecrire_fichier((dossier_ / "settings.dat").string(), t);
    ASSERT_FALSE(r.ok());
    attendre_echec(r.echec(), Etape::ouverture, EISDIR);
}

// Whether the write's own open made the file: what a failed backup may remove. Anything
// that already had the name, whatever it is, was not made by the write.
TEST_F(Fichier, LEcritureDitSiSonOuvertureACreeLeFichier) {
    struct Cas {
        const char* nom;
        std::function<void(const fs::path&)> poser;
        bool reussit;
        bool cree;
    };
    const fs::path d = dossier_;
    const Cas cas[] = {
        {"missing", [](const fs::path&) {}, true, true},
        {"regular file", [](const fs::path& p) { poser(p, suite(10, 1)); }, true, false},
        {"empty file", [](const fs::path& p) { poser(p, {}); }, true, false},
        {"link into a missing folder",
         [d](const fs::path& p) { fs::create_symlink(d / "absent" / "cible", p); }, false, false},
        {"link to a missing file",
         [d](const fs::path& p) { fs::create_symlink(d / "cible_neuve", p); }, false, false},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, false, false},
        {"pipe without a reader", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, false,
         false},
    };
    ::alarm(20); // a pipe's open must not wait for a reader
    for (const Cas& c : cas) {
        const fs::path p = dossier_ / (std::string("settings-") + c.nom);
        c.poser(p);
        bool cree = !c.cree;
        const auto r = ecrire_fichier(p.string(), rempli(0x42), &cree);
        EXPECT_EQ(r.ok(), c.reussit) << c.nom << ": " << r.echec().code.message();
        EXPECT_EQ(cree, c.cree) << c.nom;
    }
    // Worded as for a read, not as the system's missing device (ENXIO).
    const auto tube =
        ecrire_fichier((dossier_ / "settings-pipe without a reader").string(), rempli(0x42));
    ASSERT_FALSE(tube.ok());
    EXPECT_EQ(raison_echec(tube.echec().code), "ce n'est pas un fichier ordinaire");
    ::alarm(0);
    // A link leading nowhere stays so: its target is not made.
    EXPECT_TRUE(fs::is_symlink(dossier_ / "settings-link to a missing file"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dossier_ / "cible_neuve")));
}

// A network or removable drive may report a delayed write error only at close, which a
// real file will not do on demand: the layer's close is replaced by one that closes, then
// fails.
int errno_fermeture = 0;
int fermer_puis_echouer(int fd) {
    ::close(fd);
    errno = errno_fermeture;
    return -1;
}

TEST_F(Fichier, UneFermetureRateeApresLEcritureEstSignalee) {
    AppelsFichier appels;
    appels.fermer = fermer_puis_echouer;
    const fs::path p = dossier_ / "settings.dat";
    for (const int err : {EIO, ENOSPC, EDQUOT}) {
        SCOPED_TRACE(err);
        errno_fermeture = err;
        poser(p, suite(700, 8));
        const int avant = descripteurs_ouverts();
        const auto r = ecrire_fichier(p.string(), rempli(0x33), nullptr, appels);
        ASSERT_FALSE(r.ok());
        attendre_echec(r.echec(), Etape::fermeture, err);
        EXPECT_EQ(descripteurs_ouverts(), avant);
        // The bytes went out before the close said it had lost them.
        auto attendu = suite(700, 8);
        std::fill_n(attendu.begin(), 600, std::uint8_t{0x33});
        EXPECT_EQ(contenu(p), attendu);
    }
}

// Runs `essai` as an unprivileged user (root ignores permission bits) and gives the
// failed step and errno it reports, or -1 for success.
struct Issue {
    int etape = -1;
    int err = 0;
};
Issue sans_privileges(const std::function<Issue()>& essai) {
    int tube[2];
    if (::pipe(tube) != 0) {
        return {-2, errno};
    }
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        ::close(tube[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(2);
        }
        const Issue i = essai();
        const bool ok = ::write(tube[1], &i, sizeof i) == static_cast<ssize_t>(sizeof i);
        ::_exit(ok ? 0 : 3);
    }
    ::close(tube[1]);
    Issue i{-2, 0};
    const bool lu = ::read(tube[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i);
    ::close(tube[0]);
    int statut = 0;
    ::waitpid(enfant, &statut, 0);
    if (!lu) {
        return {-2, WIFEXITED(statut) ? WEXITSTATUS(statut) : -1};
    }
    return i;
}

Issue ecrire_sans_droits(const fs::path& p) {
    return sans_privileges([&] {
        const auto r = ecrire_fichier(p.string(), Tampon{});
        return r.ok() ? Issue{} : Issue{static_cast<int>(r.echec().etape), r.echec().code.value()};
    });
}

TEST_F(Fichier, UnAccesRefuseEstSignaleAvecSaRaison) {
    const fs::path lecture_seule = dossier_ / "lecture_seule.dat";
    poser(lecture_seule, suite(600, 2));
    fs::permissions(lecture_seule,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Issue i = ecrire_sans_droits(lecture_seule);
    if (i.etape == -2 && i.err == 2) {
        GTEST_SKIP() << "cannot switch to user 65534 to test refused access";
    }
    EXPECT_EQ(i.etape, static_cast<int>(Etape::ouverture));
    EXPECT_EQ(i.err, EACCES);
    EXPECT_EQ(contenu(lecture_seule), suite(600, 2));

    const fs::path ferme = dossier_ / "ferme";
    fs::create_directory(ferme);
    fs::permissions(ferme, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
    i = ecrire_sans_droits(ferme / "settings.dat");
    EXPECT_EQ(i.etape, static_cast<int>(Etape::ouverture));
    EXPECT_EQ(i.err, EACCES);
    EXPECT_FALSE(fs::exists(ferme / "settings.dat"));

    const fs::path illisible = dossier_ / "illisible.dat";
    poser(illisible, suite(600, 4));
    fs::permissions(illisible, fs::perms::owner_write);
    i = sans_privileges([&] {
        Tampon t = rempli(1);
        const auto r = lire_fichier(illisible.string(), t);
        if (t != rempli(1)) {
            return Issue{-3, 0};
        }
        return r.ok() ? Issue{} : Issue{static_cast<int>(r.echec().etape), r.echec().code.value()};
    });
    EXPECT_EQ(i.etape, static_cast<int>(Etape::ouverture));
    EXPECT_EQ(i.err, EACCES);
}

// --- What is not a regular file ----------------------------------------------------------

// A Unix socket bound at `p`; -1 when it cannot be made. Kept open by the caller.
int prise(const fs::path& p) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const std::string nom = p.string();
    if (s < 0 || nom.size() >= sizeof adresse.sun_path) {
        return -1;
    }
    std::memcpy(adresse.sun_path, nom.c_str(), nom.size() + 1);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// Nothing reaches a device, a pipe or a socket, named directly or through a link, and a
// link leading nowhere gets no target: each is refused at the open, before the first byte,
// and left as it was. A pipe's reader shows whether bytes went in.
TEST_F(Fichier, LEcritureRefuseCeQuiNEstPasUnFichierOrdinaire) {
    const fs::path d = dossier_;
    ASSERT_EQ(::mkfifo((d / "tube_lu").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((d / "tube_seul").c_str(), 0600), 0);
    const int lecteur = ::open((d / "tube_lu").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(lecteur, 0);
    const int s = prise(d / "prise");
    ASSERT_GE(s, 0);
    struct Cas {
        std::string nom;
        fs::path cible; // what the name is, or what its link leads to
    };
    std::vector<Cas> cas = {
        {"pipe with a reader", d / "tube_lu"},
        {"pipe without a reader", d / "tube_seul"},
        {"socket", d / "prise"},
    };
    for (const auto& peripherique : peripheriques()) {
        cas.push_back({peripherique.filename().string(), peripherique});
    }
    const std::size_t directs = cas.size();
    for (std::size_t k = 0; k < directs; ++k) {
        const fs::path lien = d / ("lien " + std::to_string(k));
        fs::create_symlink(cas[k].cible, lien);
        cas.push_back({"link to " + cas[k].nom, lien});
    }
    fs::create_symlink(d / "cible absente", d / "lien mort");
    cas.push_back({"dangling link", d / "lien mort"});

    const int avant = descripteurs_ouverts();
    ::alarm(20); // a wait on a pipe would hang the suite
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const bool lien = fs::is_symlink(c.cible);
        for (const Lien mode : {Lien::suivi, Lien::refuse}) {
            SCOPED_TRACE(mode == Lien::suivi ? "links followed" : "links refused");
            bool cree = true;
            const auto appels = appels_comptes();
            const auto r = ecrire_fichier(c.cible.string(), rempli(0x42), &cree, appels, mode);
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.echec().etape, Etape::ouverture);
            if (lien && mode == Lien::refuse) {
                EXPECT_EQ(r.echec().code, Erreur::lien) << r.echec().code.message();
            } else {
                EXPECT_EQ(r.echec().code, Erreur::pas_un_fichier_ordinaire)
                    << r.echec().code.message();
                EXPECT_EQ(raison_echec(r.echec().code), "ce n'est pas un fichier ordinaire");
            }
            EXPECT_EQ(ouvertures_reussies, 0);
            EXPECT_FALSE(cree);
            EXPECT_EQ(fs::is_symlink(c.cible), lien);
            char octet = 0;
            EXPECT_EQ(::read(lecteur, &octet, 1), 0) << "bytes reached the pipe's reader";
        }
    }
    ::alarm(0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(d / "cible absente")));
    EXPECT_EQ(descripteurs_ouverts(), avant);
    ::close(lecteur);
    ::close(s);
}

// The entry turns into a pipe or a device between the look and the open: what was opened
// is looked at again, refused at once, and closed.
struct Echange {
    std::function<void()> faire; // run once, just before the open
    int ouvert = -1;             // what that open gave
};
Echange* echange = nullptr;

int ouvrir_apres_echange(const char* chemin, int drapeaux, mode_t mode) {
    Echange& e = *echange;
    if (e.faire) {
        e.faire();
        e.faire = nullptr;
    }
    const int fd = AppelsFichier::ouvrir_systeme(chemin, drapeaux, mode);
    e.ouvert = fd;
    return fd;
}

TEST_F(Fichier, UneEntreeChangeeAvantLOuvertureEstRefusee) {
    struct Remise {
        ~Remise() { echange = nullptr; }
    } remise;
    AppelsFichier appels;
    appels.ouvrir = ouvrir_apres_echange;
    const fs::path p = dossier_ / "settings.dat";
    const fs::path tube = dossier_ / "tube";
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    // The writes' pipe has a reader, so that its open succeeds.
    const int lecteur = ::open(tube.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(lecteur, 0);
    struct Genre {
        std::string nom;
        std::function<void()> poser;
        bool lien; // the name becomes a link
    };
    std::vector<Genre> genres = {
        {"link to a pipe with a reader",
         [&] {
             fs::remove(p);
             fs::create_symlink(tube, p);
         },
         true},
        // A write's open fails at once (ENXIO), a read's succeeds without waiting.
        {"pipe without a reader",
         [&] {
             fs::remove(p);
             ::mkfifo(p.c_str(), 0600);
         },
         false},
    };
    const auto faits = peripheriques();
    for (const auto& peripherique : faits) {
        genres.push_back({"link to " + peripherique.filename().string(),
                          [&p, &peripherique] {
                              fs::remove(p);
                              fs::create_symlink(peripherique, p);
                          },
                          true});
    }
    struct Operation {
        std::string nom;
        std::function<Resultat<void>()> faire;
        bool suit; // follows links
        bool ecrit;
    };
    const std::vector<Operation> operations = {
        {"lire_fichier",
         [&]() -> Resultat<void> {
             Tampon t = rempli(7);
             const auto r = lire_fichier(p.string(), t, appels);
             EXPECT_EQ(t, rempli(7));
             return r ? Resultat<void>{} : Resultat<void>{r.echec()};
         },
         true, false},
        {"lire_fichier, links refused",
         [&]() -> Resultat<void> {
             Tampon t = rempli(7);
             const auto r = lire_fichier(p.string(), t, appels, Lien::refuse);
             EXPECT_EQ(t, rempli(7));
             return r ? Resultat<void>{} : Resultat<void>{r.echec()};
         },
         false, false},
        {"ouvrir_lecture",
         [&]() -> Resultat<void> {
             const auto r = ouvrir_lecture(p.string(), appels);
             return r ? Resultat<void>{} : Resultat<void>{r.echec()};
         },
         true, false},
        {"ecrire_fichier",
         [&] { return ecrire_fichier(p.string(), rempli(0x42), nullptr, appels); }, true, true},
        {"ecrire_fichier, links refused",
         [&] { return ecrire_fichier(p.string(), rempli(0x42), nullptr, appels, Lien::refuse); },
         false, true},
    };
    ::alarm(20);
    for (const auto& genre : genres) {
        for (const auto& operation : operations) {
            SCOPED_TRACE(genre.nom + ", " + operation.nom);
            fs::remove(p);
            poser(p, suite(600, 3));
            Echange e{genre.poser};
            echange = &e;
            const int avant = descripteurs_ouverts();
            const auto r = operation.faire();
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.echec().etape, Etape::ouverture);
            const bool refuse_le_lien = genre.lien && !operation.suit;
            EXPECT_EQ(r.echec().code,
                      refuse_le_lien ? Erreur::lien : Erreur::pas_un_fichier_ordinaire)
                << r.echec().code.message();
            // Whether the open itself failed: a pipe's reader is missing, or the name is a
            // link where links are refused.
            const bool ouverture_refusee =
                refuse_le_lien || (genre.nom == "pipe without a reader" && operation.ecrit);
            if (ouverture_refusee) {
                EXPECT_LT(e.ouvert, 0);
            } else {
                ASSERT_GE(e.ouvert, 0) << "the swap came after the open";
            }
            EXPECT_EQ(descripteurs_ouverts(), avant);
            char octet = 0;
            EXPECT_EQ(::read(lecteur, &octet, 1), 0) << "bytes reached the pipe's reader";
        }
    }
    ::alarm(0);
    ::close(lecteur);
}

} // namespace
} // namespace ibead
