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
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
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
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dossier_, ec)) {
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(dossier_, ec);
    }
    fs::path dossier_;
};

// --- Reading -----------------------------------------------------------------------------

TEST_F(Fichier, MissingFileIsAnErrorWithItsReason) {
    Tampon t = rempli(9);
    const auto r = lire_fichier((dossier_ / "settings.dat").string(), t);
    ASSERT_FALSE(r.ok());
    attendre_echec(r.echec(), Etape::ouverture, ENOENT);
    EXPECT_EQ(t, rempli(9));

    const auto r2 = lire_fichier((dossier_ / "absent" / "settings.dat").string(), t);
    ASSERT_FALSE(r2.ok());
    attendre_echec(r2.echec(), Etape::ouverture, ENOENT);
}

TEST_F(Fichier, ReadsAsManyCellsAsTheFileHolds) {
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

TEST_F(Fichier, FolderIsRefusedAtOnceAndKeepsNoDescriptor) {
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
TEST_F(Fichier, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    const fs::path tube = dossier_ / "tube";
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    fs::create_symlink(tube, dossier_ / "lien_tube");
    std::vector<fs::path> chemins = {tube, dossier_ / "lien_tube"};
    for (const char* peripherique : {"/dev/zero", "/dev/null"}) {
        if (fs::exists(peripherique)) {
            chemins.push_back(peripherique);
        }
    }
    if (fs::exists("/dev/zero")) {
        fs::create_symlink("/dev/zero", dossier_ / "settings.dat");
        chemins.push_back(dossier_ / "settings.dat");
    }
    const int avant = descripteurs_ouverts();
    // A wait would hang the suite: it ends the test instead.
    ::alarm(20);
    for (const auto& c : chemins) {
        Tampon t = rempli(7);
        const auto r = lire_fichier(c.string(), t);
        ASSERT_FALSE(r.ok()) << c;
        EXPECT_EQ(r.echec().etape, Etape::ouverture) << c;
        EXPECT_EQ(r.echec().code, Erreur::pas_un_fichier_ordinaire) << c;
        EXPECT_EQ(t, rempli(7)) << c;
        const auto ouvert = ouvrir_lecture(c.string());
        ASSERT_FALSE(ouvert.ok()) << c;
        EXPECT_EQ(ouvert.echec().code, Erreur::pas_un_fichier_ordinaire) << c;
    }
    ::alarm(0);
    EXPECT_EQ(descripteurs_ouverts(), avant);
}

// --- Writing -----------------------------------------------------------------------------

TEST_F(Fichier, MissingFileIsCreatedWithTheSixHundredCells) {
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

TEST_F(Fichier, ExistingFileIsWrittenInPlace) {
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

TEST_F(Fichier, WriteReachesTheDeviceBeforeSuccess) {
    // /dev/null takes the bytes but cannot flush them; /dev/full refuses them.
    const Tampon t{};
    if (fs::exists("/dev/null")) {
        const auto r = ecrire_fichier("/dev/null", t);
        ASSERT_FALSE(r.ok());
        attendre_echec(r.echec(), Etape::vidage, EINVAL);
    }
    if (fs::exists("/dev/full")) {
        const int avant = descripteurs_ouverts();
        const auto r = ecrire_fichier("/dev/full", t);
        ASSERT_FALSE(r.ok());
        attendre_echec(r.echec(), Etape::ecriture, ENOSPC);
        EXPECT_EQ(descripteurs_ouverts(), avant);
    }
}

TEST_F(Fichier, WriteThatCannotOpenNamesTheStep) {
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
TEST_F(Fichier, WriteTellsWhetherItsOpenCreatedTheFile) {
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
         [d](const fs::path& p) { fs::create_symlink(d / "cible_neuve", p); }, true, false},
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
    const auto tube = ecrire_fichier((dossier_ / "settings-pipe without a reader").string(),
                                     rempli(0x42));
    ASSERT_FALSE(tube.ok());
    EXPECT_EQ(raison_echec(tube.echec().code), "ce n'est pas un fichier ordinaire");
    ::alarm(0);
    // A link is opened through, and stays a link.
    EXPECT_TRUE(fs::is_symlink(dossier_ / "settings-link to a missing file"));
    EXPECT_EQ(contenu(dossier_ / "cible_neuve"), std::vector<std::uint8_t>(600, 0x42));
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

TEST_F(Fichier, FailedCloseAfterTheWriteIsReported) {
    struct Remise {
        ~Remise() { appels::fermer = ::close; }
    } remise;
    appels::fermer = fermer_puis_echouer;
    const fs::path p = dossier_ / "settings.dat";
    for (const int err : {EIO, ENOSPC, EDQUOT}) {
        SCOPED_TRACE(err);
        errno_fermeture = err;
        poser(p, suite(700, 8));
        const int avant = descripteurs_ouverts();
        const auto r = ecrire_fichier(p.string(), rempli(0x33));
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

TEST_F(Fichier, RefusedAccessIsReportedWithItsReason) {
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

} // namespace
} // namespace ibead
