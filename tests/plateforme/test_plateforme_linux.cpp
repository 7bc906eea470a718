// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The real Linux layer on real folders and files; the root-only cases mount filesystems
// in a private mount namespace of a child process, so the machine's mounts stay as they are.

#include "plateforme/attributs_fat.h"
#include "plateforme/plateforme_linux.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/msdos_fs.h>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ibead {
namespace {

namespace fs = std::filesystem;
using Noms = std::vector<std::string>;

// The layer's three masks must equal the kernel's, since the byte goes to and from the FAT ioctls
// as it is. A differing value stops the build here rather than setting a wrong attribute on a
// drive.
static_assert(fat_lecture_seule == ATTR_RO && fat_cache == ATTR_HIDDEN && fat_systeme == ATTR_SYS);

// A fresh folder under the temporary folder, removed with all it holds.
class Dossier {
public:
    // mkdtemp rewrites the six X in the string it is given, so modele is a writable copy and holds
    // the real name only after the call. When it fails chemin_ stays empty, which a test can
    // check.
    explicit Dossier(const std::string& prefixe = "ibead-plateforme-") {
        std::string modele = (fs::temp_directory_path() / (prefixe + "XXXXXX")).string();
        if (::mkdtemp(modele.data()) != nullptr) {
            chemin_ = modele;
        }
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor. remove_all
    // deletes a symbolic link itself and does not follow it, so links made by the tests never lead
    // the removal elsewhere.
    ~Dossier() {
        std::error_code ec;
        fs::remove_all(chemin_, ec);
    }
    // Two copies would both remove the same folder, the first while the other still uses it.
    Dossier(const Dossier&) = delete;
    Dossier& operator=(const Dossier&) = delete;
    const std::string& chemin() const { return chemin_; }
    std::string operator/(const std::string& nom) const { return chemin_ + "/" + nom; }

private:
    std::string chemin_;
};

// The stream is a temporary, closed at the end of its statement, so the bytes are in the file
// before chmod. That order lets a file of mode 0 be filled first. The explicit chmod also makes
// the mode exact, whatever the umask took away at creation.
void ecrire(const std::string& chemin, std::size_t taille, mode_t mode = 0644) {
    std::ofstream(chemin, std::ios::binary) << std::string(taille, 'x');
    ::chmod(chemin.c_str(), mode);
}

mode_t mode(const std::string& chemin) {
    // stat follows links, so for a link this is the target's mode. The structure starts zeroed, so
    // a missing file gives 0; the mask drops the file type and keeps the permission, set-id and
    // sticky bits.
    struct stat st {};
    ::stat(chemin.c_str(), &st);
    return st.st_mode & 07777;
}

bool contient(const Noms& noms, const std::string& nom) {
    return std::find(noms.begin(), noms.end(), nom) != noms.end();
}

// ---------------------------------------------------------------- without privileges

TEST(LinuxLecteurs, RacinesDeLaTableDeMontageDonnee) {
    Dossier d;
    // Four mounts in the kernel's format, with a space in a mount path written as \040. Three must
    // come out: proc is dropped by its type, and the escaped name is decoded to "I BEAD".
    std::ofstream(d / "mountinfo") << "22 28 0:21 / /proc rw - proc proc rw\n"
                                      "28 1 254:0 / / rw - ext4 /dev/vda rw\n"
                                      "91 28 8:18 / /media/u/I rw - vfat /dev/sdc1 rw\n"
                                      "90 28 8:17 / /media/u/I\\040BEAD rw - vfat /dev/sdb1 rw\n";
    // The second argument replaces the machine's mount table, so the expected list does not depend
    // on where the test runs. Were the separators added before sorting, "/media/u/I BEAD/" would
    // come first, because a space (0x20) sorts before a slash (0x2f).
    PlateformeLinux p(acces_fat_noyau(), d / "mountinfo");
    // Ordered by mount path: "/media/u/I" before "/media/u/I BEAD", separators added after.
    EXPECT_EQ(p.lecteurs(), (Noms{"/", "/media/u/I/", "/media/u/I BEAD/"}));
    struct Cas {
        std::string dossier;
        bool racine;
    };
    const Cas cas[] = {
        {"/", true},           {"/media/u/I BEAD/", true},
        {"/media/u/I/", true}, {"/media/u/I BEAD", false}, // a root is written with its separator
        {"/media/u/", false},  {"/proc/", false},
        {"", false},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(p.est_racine(c.dossier), c.racine) << c.dossier;
    }

    // An unreadable table gives an empty list, not an error, and not even "/" is then taken for a
    // root: est_racine answers from the table alone.
    PlateformeLinux sans_table(acces_fat_noyau(), d / "absent");
    EXPECT_TRUE(sans_table.lecteurs().empty());
    EXPECT_FALSE(sans_table.est_racine("/"));
}

TEST(LinuxLecteurs, LaTableDeLaMachine) {
    const auto p = plateforme_systeme();
    const auto lecteurs = p->lecteurs();
    EXPECT_TRUE(contient(lecteurs, "/"));
    EXPECT_FALSE(contient(lecteurs, "/proc/"));
    EXPECT_FALSE(contient(lecteurs, "/sys/"));
    // Checks that hold on any machine: whatever lecteurs gives must be accepted by est_racine in
    // the same spelling, and a path mounted over twice must still appear once.
    for (const auto& l : lecteurs) {
        EXPECT_TRUE(p->est_racine(l)) << l;
        EXPECT_EQ(std::count(lecteurs.begin(), lecteurs.end(), l), 1) << l;
    }
}

TEST(LinuxDossierCourant, PointDeMontageAvecSonSeparateurOuLaRaison) {
    Dossier d;
    ecrire(d / "fichier", 1);
    const auto p = plateforme_systeme();
    // The separator is added only when it is missing: "/" stays "/" and does not become "//", and
    // a folder given with or without its slash gives the same text. An ordinary folder is accepted
    // too; it need not be a mount point.
    EXPECT_EQ(p->dossier_courant("/").valeur(), "/");
    EXPECT_EQ(p->dossier_courant(d.chemin()).valeur(), d.chemin() + "/");
    EXPECT_EQ(p->dossier_courant(d.chemin() + "/").valeur(), d.chemin() + "/");

    struct Cas {
        std::string lecteur;
        std::errc attendu;
    };
    const Cas cas[] = {{d / "absent", std::errc::no_such_file_or_directory},
                       {d / "fichier", std::errc::not_a_directory}};
    for (const auto& c : cas) {
        const auto r = p->dossier_courant(c.lecteur);
        ASSERT_FALSE(r.ok()) << c.lecteur;
        EXPECT_EQ(r.echec().etape, Etape::dossier);
        EXPECT_EQ(r.echec().code, std::make_error_code(c.attendu)) << c.lecteur;
        // The comparison above already needs the same category, as two error_code values are equal
        // only when number and category both match. This line names the category on its own, so a
        // failure shows which half differs.
        EXPECT_EQ(r.echec().code.category(), std::generic_category());
    }
}

TEST(LinuxLister, FichiersDeCeNomEnToutesCassesCommeSurLeDisque) {
    // Eight entries match the name when case is ignored, and four are kept. The temporary folder
    // must be on a case-sensitive filesystem, or these names would fall on one another.
    Dossier d;
    ecrire(d / "SETTINGS.DAT", 600);
    ecrire(d / "settings.dat", 1);
    // Finding out what an entry is needs access to the folder, not to the file, so a listing that
    // opened each file would lose this one for an ordinary user.
    ecrire(d / "Settings.Dat", 0, 0); // no permission at all: still listed
    ecrire(d / "settings.dat.bak", 1);
    ecrire(d / "xsettings.dat", 1);
    ecrire(d / ".settings.dat", 1);
    fs::create_directory(d / "SETTINGS.dat");                    // a folder
    ::mkfifo((d / "settings.DAT").c_str(), 0644);                // not a regular file
    // A link that reaches a regular file is listed, although taille and the attribute calls refuse
    // links: a name found here may still be turned down later.
    fs::create_symlink(d / "xsettings.dat", d / "sETTINGS.DAT"); // reaches a file
    fs::create_symlink(d / "absent", d / "SEttings.dat");        // reaches nothing
    fs::create_directory_symlink(d / "SETTINGS.dat", d / "SETtings.dat");

    const auto p = plateforme_systeme();
    // Byte order, capitals before small letters: "SE" comes before "Se", and "sE" before "se". The
    // order in which the folder gives its entries must not show through.
    const Noms attendus = {"SETTINGS.DAT", "Settings.Dat", "sETTINGS.DAT", "settings.dat"};
    EXPECT_EQ(p->lister(d.chemin() + "/", "settings.dat").valeur(), attendus);
    EXPECT_EQ(p->lister(d.chemin(), "SETTINGS.DAT").valeur(), attendus);
    // No match is a success with an empty list; only a folder that cannot be read is a failure, as
    // the next call shows.
    EXPECT_TRUE(p->lister(d.chemin(), "station_fm2.csv").valeur().empty());

    const auto absent = p->lister(d / "absent/", "settings.dat");
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.echec().etape, Etape::listage);
    EXPECT_EQ(absent.echec().code, std::errc::no_such_file_or_directory);
}

TEST(LinuxTaille, TaillesEtEchecs) {
    Dossier d;
    ecrire(d / "600", 600);
    ecrire(d / "vide", 0);
    // More than 16 bits can hold: a size cut to 16 bits would come back as 70000 - 65536 = 4464.
    ecrire(d / "long", 70000);
    const auto p = plateforme_systeme();
    EXPECT_EQ(p->taille(d / "600").valeur(), 600u);
    EXPECT_EQ(p->taille(d / "vide").valeur(), 0u);
    EXPECT_EQ(p->taille(d / "long").valeur(), 70000u);
    EXPECT_EQ(p->taille(d / "absent").echec().code, std::errc::no_such_file_or_directory);
    EXPECT_EQ(p->taille(d / "absent").echec().etape, Etape::taille);
    EXPECT_EQ(p->taille(d.chemin()).echec().code, std::errc::is_a_directory);
}

TEST(LinuxDossierProgramme, DossierDeCetExecutable) {
    const auto dossier = plateforme_systeme()->dossier_programme();
    ASSERT_FALSE(dossier.empty());
    EXPECT_EQ(dossier.back(), '/');
    // equivalent compares the files themselves, not their paths, so a link on the way to the
    // program does not matter. The test does need its executable to keep the name
    // test_plateforme_linux.
    EXPECT_TRUE(fs::equivalent(dossier + "test_plateforme_linux", "/proc/self/exe"));
}

// Outside FAT only read-only has a meaning: the write permission bits.
TEST(LinuxAttributs, LectureSeuleParLesBitsDePermission) {
    struct Cas {
        mode_t avant;
        Attributs voulu;
        mode_t apres;
    };
    // Read-only clears the three write bits, so 0755 becomes 0555. Writable adds the owner's bit
    // and nothing else, so 0464 becomes 0664 and 0444 becomes 0644, not 0666. The hidden and
    // system flags change no bit.
    const Cas cas[] = {
        {0644, {false, false, true}, 0444},
        {0666, {true, true, true}, 0444},
        {0600, {false, false, true}, 0400},
        {0755, {false, false, true}, 0555},
        {0444, {false, false, true}, 0444},
        {0444, {}, 0644}, // the owner may write again
        {0444, {true, true, false}, 0644},
        {0464, {}, 0664}, // some write bit, but not the owner's
        {0644, {}, 0644},
        {0000, {}, 0200},
    };
    Dossier d;
    const auto p = plateforme_systeme();
    for (const auto& c : cas) {
        const std::string chemin = d / "settings.dat";
        ecrire(chemin, 600, c.avant);
        const std::string cas_texte =
            "mode " + std::to_string(c.avant) + " -> " + std::to_string(c.apres);
        ASSERT_TRUE(p->fixer_attributs(chemin, c.voulu).ok()) << cas_texte;
        EXPECT_EQ(mode(chemin), c.apres) << std::oct << "from 0" << c.avant;
        // The last case gets here with mode 0200, which its owner may not open for reading unless
        // root: the attributes must be readable without read permission on the content.
        const auto lu = p->lire_attributs(chemin);
        ASSERT_TRUE(lu.ok());
        // Hidden and system come back false even when they were asked for, and the call above
        // still succeeded: outside FAT they are dropped without an error.
        EXPECT_EQ(*lu, (Attributs{false, false, c.voulu.lecture_seule}))
            << std::oct << "from 0" << c.avant;
        EXPECT_EQ(fs::file_size(chemin), 600u);
        // The next round writes the file anew, and an ordinary user could not open one left at
        // 0444 for writing.
        fs::remove(chemin);
    }
    const auto absent = p->fixer_attributs(d / "absent", {true, true, true});
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.echec().etape, Etape::attributs);
    EXPECT_EQ(absent.echec().code, std::errc::no_such_file_or_directory);
    EXPECT_EQ(p->lire_attributs(d / "absent").echec().code, std::errc::no_such_file_or_directory);
}

// Only the player's own regular file is measured or gets attributes: a link is refused
// whatever it leads to, and so is a pipe, a device or a folder, before anything acts on
// them. What lies at the place, and at a link's target, keeps its mode.
TEST(LinuxAttributs, RienDAutreQueLeFichierOrdinaireLuiMeme) {
    Dossier d;
    // 0664 is chosen so that a chmod passing through the link would show: read-only would turn it
    // into 0444.
    ecrire(d / "ailleurs", 600, 0664);
    ::mkfifo((d / "tube").c_str(), 0644);
    fs::create_directory(d / "dossier");
    struct Cas {
        std::string nom;
        std::string chemin;
        std::error_code raison;
        std::string cible; // what a link leads to, whose mode must stay
    };
    // Only the paths are stored here; the links are made just after, and need to exist only when
    // the loop starts.
    std::vector<Cas> cas = {
        {"link to a file elsewhere", d / "lien", make_error_code(Erreur::lien), d / "ailleurs"},
        {"dangling link", d / "mort", make_error_code(Erreur::lien), ""},
        {"pipe", d / "tube", make_error_code(Erreur::pas_un_fichier_ordinaire), ""},
        {"folder", d / "dossier", std::make_error_code(std::errc::is_a_directory), ""},
    };
    fs::create_symlink(d / "ailleurs", d / "lien");
    fs::create_symlink(d / "absent", d / "mort");
    // A device node of the test's own, as root: the system's are never touched.
    if (::geteuid() == 0 && ::mknod((d / "nul").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        fs::create_symlink(d / "nul", d / "lien_nul");
        cas.push_back({"device", d / "nul", make_error_code(Erreur::pas_un_fichier_ordinaire), ""});
        cas.push_back(
            {"link to a device", d / "lien_nul", make_error_code(Erreur::lien), d / "nul"});
    }
    const auto p = plateforme_systeme();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        struct stat avant {};
        // lstat looks at the entry itself, where mode() follows a link to its target. The two
        // together show that neither the link nor what it leads to was changed.
        ASSERT_EQ(::lstat(c.chemin.c_str(), &avant), 0);
        const mode_t cible_avant = c.cible.empty() ? 0 : mode(c.cible);
        // Both directions are tried, because making a file writable adds only the owner's bit. On
        // the 0664 target that changes nothing, so only the read-only request would reveal a call
        // that went through.
        for (const Attributs a : {Attributs{true, true, false}, Attributs{true, true, true}}) {
            const auto r = p->fixer_attributs(c.chemin, a);
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.echec().etape, Etape::attributs);
            EXPECT_EQ(r.echec().code, c.raison) << r.echec().code.message();
        }
        EXPECT_EQ(p->lire_attributs(c.chemin).echec().code, c.raison);
        const auto t = p->taille(c.chemin);
        ASSERT_FALSE(t.ok());
        EXPECT_EQ(t.echec().etape, Etape::taille);
        EXPECT_EQ(t.echec().code, c.raison);
        struct stat apres {};
        ASSERT_EQ(::lstat(c.chemin.c_str(), &apres), 0);
        EXPECT_EQ(apres.st_mode, avant.st_mode);
        if (!c.cible.empty()) {
            EXPECT_EQ(mode(c.cible), cible_avant);
        }
    }
    EXPECT_EQ(mode(d / "ailleurs"), 0664u);
}

// A FAT drive played by the test: the attribute byte lives here.
class FatFactice : public AccesFat {
public:
    bool fat = true;
    std::uint32_t octet = 0x20; // archive
    int erreur_lire = 0, erreur_ecrire = 0, erreur_fat = 0;
    // The calls in the order they came, each noted before its planned failure is returned, so a
    // test also sees the one that failed and that nothing followed it.
    std::vector<std::string> appels;

    Resultat<bool> est_fat(int fd) override {
        // A negative descriptor is noted under another text, which makes the expected lists fail:
        // the layer must have opened the file before it asks about the drive.
        appels.push_back(fd >= 0 ? "est_fat" : "est_fat sans fichier");
        if (erreur_fat != 0) {
            return echec_errno(Etape::attributs, erreur_fat);
        }
        return fat;
    }
    Resultat<std::uint32_t> lire(int) override {
        appels.push_back("lire");
        if (erreur_lire != 0) {
            return echec_errno(Etape::attributs, erreur_lire);
        }
        return octet;
    }
    Resultat<void> ecrire(int, std::uint32_t o) override {
        std::ostringstream s;
        s << "ecrire 0x" << std::hex << o;
        appels.push_back(s.str());
        if (erreur_ecrire != 0) {
            return echec_errno(Etape::attributs, erreur_ecrire);
        }
        // Reached only when no error is planned, so after a refused write the byte still holds its
        // former value.
        octet = o;
        return {};
    }
};

class LinuxAttributsFat : public ::testing::Test {
protected:
    void SetUp() override {
        auto f = std::make_unique<FatFactice>();
        // The platform takes ownership of the fake drive; this bare pointer, kept to set it and
        // read it back, stays good as long as p_ lives.
        fat_ = f.get();
        p_ = std::make_unique<PlateformeLinux>(std::move(f));
        ecrire(chemin_, 600);
    }
    Dossier d_;
    // Built from d_, which must therefore be declared before it: members are initialised in the
    // order of their declaration.
    std::string chemin_ = d_ / "SETTINGS.DAT";
    FatFactice* fat_ = nullptr;
    std::unique_ptr<PlateformeLinux> p_;
};

TEST_F(LinuxAttributsFat, EcritExactementLesTroisQuelleQueSoitLEntree) {
    // The archive bit the driver set on the last write goes; nothing is read first.
    ASSERT_TRUE(p_->fixer_attributs(chemin_, {true, true, true}).ok());
    // No "lire" in the list: the byte is built from the request alone, 1 + 2 + 4 = 0x7, so the
    // 0x20 already there is dropped instead of being merged in.
    EXPECT_EQ(fat_->appels, (Noms{"est_fat", "ecrire 0x7"}));
    EXPECT_EQ(p_->lire_attributs(chemin_).valeur(), (Attributs{true, true, true}));

    // With all eight bits set beforehand, a result of 2 + 4 = 0x06 proves that the other bits are
    // cleared, not kept.
    fat_->octet = 0xff;
    ASSERT_TRUE(p_->fixer_attributs(chemin_, {true, true, false}).ok());
    EXPECT_EQ(fat_->octet, 0x06u);
    ASSERT_TRUE(p_->fixer_attributs(chemin_, {}).ok());
    EXPECT_EQ(fat_->octet, 0x00u);
    EXPECT_EQ(p_->lire_attributs(chemin_).valeur(), Attributs{});
    EXPECT_EQ(mode(chemin_), 0644u); // the permission bits are FAT's business there
}

TEST_F(LinuxAttributsFat, LesEchecsPortentLaRaisonEtArretentTout) {
    struct Cas {
        // A pointer to member, so that each row says which of the fake's errors to raise. The fake
        // is reset by assignment before each row, which keeps the object p_ owns and the address
        // in fat_.
        int FatFactice::*erreur;
        int errno_;
        Noms appels;
    };
    const Cas cas[] = {
        {&FatFactice::erreur_fat, ENOSYS, {"est_fat"}},
        {&FatFactice::erreur_ecrire, EPERM, {"est_fat", "ecrire 0x7"}},
    };
    for (const auto& c : cas) {
        *fat_ = FatFactice{};
        fat_->*c.erreur = c.errno_;
        const auto r = p_->fixer_attributs(chemin_, {true, true, true});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.echec().etape, Etape::attributs);
        EXPECT_EQ(r.echec().code, std::error_code(c.errno_, std::generic_category()));
        EXPECT_EQ(fat_->appels, c.appels);
        // When the drive's type cannot be told, nothing is written on a guess; the permission bits
        // are not used as a fallback either, since the call returns the failure.
        EXPECT_EQ(fat_->octet, 0x20u);
    }
    *fat_ = FatFactice{};
    fat_->erreur_lire = EIO;
    EXPECT_EQ(p_->lire_attributs(chemin_).echec().code, std::errc::io_error);

    *fat_ = FatFactice{};
    EXPECT_EQ(p_->fixer_attributs(d_ / "absent", {}).echec().code,
              std::errc::no_such_file_or_directory);
    EXPECT_TRUE(fat_->appels.empty()); // nothing asked of the drive for a missing file
}

TEST_F(LinuxAttributsFat, HorsFatCeSontLesBitsDePermission) {
    fat_->fat = false;
    ASSERT_TRUE(p_->fixer_attributs(chemin_, {true, true, true}).ok());
    EXPECT_EQ(mode(chemin_), 0444u);
    EXPECT_EQ(p_->lire_attributs(chemin_).valeur(), (Attributs{false, false, true}));
    // One question for each of the two calls, asked again each time, and the FAT byte neither read
    // nor written.
    EXPECT_EQ(fat_->appels, (Noms{"est_fat", "est_fat"}));
}

// On a FAT drive too, a link in the player's place never gets the FAT byte of its target.
TEST_F(LinuxAttributsFat, UnLienNAtteintJamaisLOctetFat) {
    // The fixture made a regular file of this name; it has to go before a link can take its place.
    fs::remove(chemin_);
    ecrire(d_ / "ailleurs", 600);
    fs::create_symlink(d_ / "ailleurs", chemin_);
    EXPECT_EQ(p_->fixer_attributs(chemin_, {true, true, true}).echec().code, Erreur::lien);
    EXPECT_EQ(p_->lire_attributs(chemin_).echec().code, Erreur::lien);
    // The link is refused before the drive is even asked its type, so the empty list says more
    // than an unchanged byte would.
    EXPECT_TRUE(fat_->appels.empty());
    EXPECT_EQ(fat_->octet, 0x20u);
}

// Runs `essai` in a child switched to user 65534 and gives its exit status: what it
// returned, or 253 when the child could not switch.
int en_autre_utilisateur(const std::function<int()>& essai) {
    // The child inherits a copy of the buffered output; flushing first keeps the same text from
    // being printed by both processes.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        return 252;
    }
    if (pid == 0) {
        // The group goes first: once setuid has given up root, setgid would be refused.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(253);
        }
        ::_exit(essai());
    }
    int etat = 0;
    ::waitpid(pid, &etat, 0);
    // An exit status keeps only eight bits, so small errno values pass through unchanged and the
    // top ones are kept for this helper: 251 for a child ended by a signal, 252 for a failed fork.
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : 251;
}

// A file of someone else's on a drive without FAT attributes: chmod refuses, and the call
// says so instead of reporting attributes it did not set.
TEST_F(LinuxAttributsFat, UnChmodRefuseEstSignale) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "not root: no file of another user to be refused on";
    }
    fat_->fat = false;
    ::chmod(d_.chemin().c_str(), 0755);
    struct Cas {
        mode_t avant;
        Attributs voulu;
    };
    // Each row needs a real change, 0644 to 0444 and 0444 to 0644, so the call cannot succeed by
    // finding nothing to do. mkdtemp made the folder 0700, and it was opened to 0755 above so that
    // the other user gets as far as the chmod.
    const Cas cas[] = {{0644, {true, true, true}}, {0444, {true, true, false}}};
    for (const auto& c : cas) {
        ::chmod(chemin_.c_str(), c.avant);
        const int issue = en_autre_utilisateur([&] {
            const auto r = p_->fixer_attributs(chemin_, c.voulu);
            if (r.ok()) {
                return 0;
            }
            // 250 marks a failure at the wrong step, and 0 above an unexpected success; both
            // differ from the EPERM that is wanted.
            return r.echec().etape == Etape::attributs ? r.echec().code.value() : 250;
        });
        if (issue == 253) {
            GTEST_SKIP() << "cannot switch to user 65534";
        }
        EXPECT_EQ(issue, EPERM) << std::oct << "from 0" << c.avant;
        EXPECT_EQ(mode(chemin_), c.avant);
    }
}

// ---------------------------------------------------------------- as root

// Runs `corps` in a child process inside its own private mount namespace; gives what it
// reported: empty when all went well, "SKIP ..." when the namespace could not be made.
std::string dans_un_espace_prive(const std::function<std::string()>& corps) {
    int tube[2];
    if (::pipe(tube) != 0) {
        return std::string("pipe: ") + std::strerror(errno);
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        return std::string("fork: ") + std::strerror(errno);
    }
    if (pid == 0) {
        ::close(tube[0]);
        std::string rapport;
        // The new namespace comes first, then its mounts are made private. A new namespace may
        // still share mount events with the old one, so without the second step a mount made by
        // corps could appear on the machine; in the other order the change would touch the
        // machine's own mounts.
        if (::unshare(CLONE_NEWNS) != 0) {
            rapport =
                std::string("SKIP no private mount namespace: unshare: ") + std::strerror(errno);
        } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            rapport =
                std::string("SKIP no private mount namespace: mount: ") + std::strerror(errno);
        } else {
            rapport = corps();
        }
        std::size_t ecrit = 0;
        // write may take only part of the text, so it goes on from what was accepted. The child
        // then leaves by _exit with 0 even when checks failed, as the verdict is in the text;
        // _exit also skips the destructors, so the parent's temporary folder is not removed from
        // here.
        while (ecrit < rapport.size()) {
            const ssize_t n = ::write(tube[1], rapport.data() + ecrit, rapport.size() - ecrit);
            if (n <= 0) {
                break;
            }
            ecrit += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(tube[1]);
    std::string rapport;
    char bloc[4096];
    ssize_t n;
    // Ends only when no writing end is left open, which is why the parent closed its own first.
    // The pipe is emptied before waitpid: with a long report the child would block on a full pipe
    // while the parent waited for it to end.
    while ((n = ::read(tube[0], bloc, sizeof bloc)) > 0) {
        rapport.append(bloc, static_cast<std::size_t>(n));
    }
    ::close(tube[0]);
    int etat = 0;
    ::waitpid(pid, &etat, 0);
    if (!WIFEXITED(etat) || WEXITSTATUS(etat) != 0) {
        rapport += "\nthe child process did not end normally";
    }
    return rapport;
}

// Collects the failed checks of a child process as text.
class Constat {
public:
    // Used where gtest's own checks are of no use: a failure recorded in the child would stay in
    // the child's memory, whereas this text goes back through the pipe.
    void verifier(bool condition, const std::string& quoi) {
        if (!condition) {
            texte_ += quoi + "\n";
        }
    }
    std::string texte() const { return texte_; }

private:
    std::string texte_;
};

std::string liste(const Noms& noms) {
    std::string t = "[";
    for (const auto& n : noms) {
        t += " \"" + n + "\"";
    }
    return t + " ]";
}

// A macro, because GTEST_SKIP returns from the function it stands in, which must be the test
// itself. It is variadic since the commas in a lambda's body would otherwise split it into several
// arguments. A report starting with "SKIP " skips the test; any other text that is not empty fails
// it.
#define IBEAD_EN_ESPACE_PRIVE(...)                                                                 \
    do {                                                                                           \
        const std::string rapport = dans_un_espace_prive(__VA_ARGS__);                             \
        if (rapport.rfind("SKIP ", 0) == 0) {                                                      \
            GTEST_SKIP() << rapport.substr(5);                                                     \
        }                                                                                          \
        EXPECT_EQ(rapport, "");                                                                    \
    } while (false)

TEST(LinuxEnRoot, BaladeurSurUnTmpfsAvecUnEspaceDansSonChemin) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "not root: mounting a tmpfs in a private mount namespace needs root";
    }
    Dossier d("ibead plateforme "); // the kernel escapes the space as \040 in mountinfo
    const std::string point = d.chemin();
    ASSERT_FALSE(point.empty());
    IBEAD_EN_ESPACE_PRIVE([&]() -> std::string {
        Constat c;
        // Twice on the same point: listed once.
        if (::mount("ibead", point.c_str(), "tmpfs", 0, "size=1m") != 0 ||
            ::mount("ibead2", point.c_str(), "tmpfs", 0, "size=1m") != 0) {
            return std::string("SKIP no tmpfs can be mounted here: ") + std::strerror(errno);
        }
        // A pseudo filesystem listed under the new mount: left out by its type. Some
        // containers refuse a new proc; mqueue then plays the part.
        ::mkdir((point + "/pseudo").c_str(), 0755);
        if (::mount("proc", (point + "/pseudo").c_str(), "proc", 0, nullptr) != 0 &&
            ::mount("mqueue", (point + "/pseudo").c_str(), "mqueue", 0, nullptr) != 0) {
            return std::string("mount proc or mqueue: ") + std::strerror(errno);
        }
        // Written after the mount, so the file lies on the tmpfs and not in the folder below it.
        // This is what lets the parent find the folder empty at the end.
        ecrire(point + "/SETTINGS.DAT", 600);

        const auto p = plateforme_systeme();
        const auto lecteurs = p->lecteurs();
        c.verifier(std::count(lecteurs.begin(), lecteurs.end(), point + "/") == 1,
                   "the tmpfs once in " + liste(lecteurs));
        c.verifier(!contient(lecteurs, point + "/pseudo/"),
                   "pseudo left out of " + liste(lecteurs));
        const auto dossier = p->dossier_courant(point);
        c.verifier(dossier.ok() && *dossier == point + "/", "current folder " + point + "/");
        c.verifier(p->est_racine(point + "/"), "root " + point + "/");
        const auto noms = p->lister(point + "/", "settings.dat");
        c.verifier(noms.ok() && *noms == Noms{"SETTINGS.DAT"},
                   "listing " + (noms.ok() ? liste(*noms) : noms.echec().code.message()));
        const std::string fichier = point + "/SETTINGS.DAT";
        c.verifier(p->taille(fichier).ok() && *p->taille(fichier) == 600u, "size 600");

        c.verifier(p->fixer_attributs(fichier, {true, true, true}).ok(), "set read-only");
        auto lu = p->lire_attributs(fichier);
        c.verifier(lu.ok() && *lu == Attributs{false, false, true}, "read back read-only");
        // The bits are looked at instead of trying a write, since root may write to a file without
        // any write bit.
        c.verifier((mode(fichier) & 0222) == 0, "no write bit left");
        c.verifier(p->fixer_attributs(fichier, {}).ok(), "clear read-only");
        lu = p->lire_attributs(fichier);
        c.verifier(lu.ok() && *lu == Attributs{}, "read back writable");
        c.verifier((mode(fichier) & S_IWUSR) != 0, "owner may write");
        return c.texte();
    });
    EXPECT_TRUE(fs::is_empty(point)) << "the mounts stayed in the child's namespace";
}

bool vfat_dans_le_noyau() {
    std::ifstream f("/proc/filesystems");
    std::string ligne;
    while (std::getline(f, ligne)) {
        // The name must end the line and be a whole word: "\tvfat" matches, a longer name that
        // merely ends in vfat does not. A driver built as a module but not loaded is not in the
        // list, and the test is then skipped.
        if (ligne.size() >= 4 && ligne.compare(ligne.size() - 4, 4, "vfat") == 0 &&
            (ligne.size() == 4 || ligne[ligne.size() - 5] == '\t' ||
             ligne[ligne.size() - 5] == ' ')) {
            return true;
        }
    }
    return false;
}

std::uint32_t octet_brut(const std::string& chemin) {
    const int fd = ::open(chemin.c_str(), O_RDONLY);
    // Stays at this value when the open or the ioctl fails, and so differs from every byte
    // expected here. Asking the driver directly also keeps an error made alike in the layer's
    // reading and writing from hiding itself.
    __u32 octet = 0xffffffff;
    ::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &octet);
    ::close(fd);
    return octet;
}

std::string hexa(std::uint32_t octet) {
    char t[16];
    std::snprintf(t, sizeof t, "0x%02x", octet);
    return t;
}

// The player's file on a mounted vfat drive, through the real driver; gives the failed
// checks as text.
std::string essayer_vfat(const std::string& point) {
    // Failures are returned as text, so the same checks serve both in a child process and directly
    // in the test.
    Constat c;
    const std::string fichier = point + "/SETTINGS.DAT";
    ecrire(fichier, 600);
    const auto p = plateforme_systeme();
    c.verifier(contient(p->lecteurs(), point + "/"), "the vfat drive in " + liste(p->lecteurs()));
    const auto noms = p->lister(point + "/", "settings.dat");
    c.verifier(noms.ok() && *noms == Noms{"SETTINGS.DAT"},
               "listing " + (noms.ok() ? liste(*noms) : noms.echec().code.message()));
    // One entry whatever the case it is asked for by.
    c.verifier(p->taille(point + "/settings.dat").ok(), "settings.dat reaches SETTINGS.DAT");
    c.verifier(octet_brut(fichier) == 0x20,
               "a new file has the archive bit only, not " + hexa(octet_brut(fichier)));

    struct Cas {
        Attributs voulu;
        std::uint32_t octet;
    };
    // The request is written hidden, system, read-only, with the bits 2, 4 and 1: {true, false,
    // true} gives 2 + 1 = 0x03. Each row differs from the one before, so a call that did nothing
    // would be seen.
    const Cas cas[] = {{{true, true, true}, 0x07},  {{}, 0x00},
                       {{true, false, true}, 0x03}, {{false, true, false}, 0x04},
                       {{true, true, false}, 0x06}, {{true, true, true}, 0x07}};
    for (const auto& k : cas) {
        const auto r = p->fixer_attributs(fichier, k.voulu);
        c.verifier(r.ok(), "set attributes: " + (r.ok() ? "" : r.echec().code.message()));
        const auto lu = p->lire_attributs(fichier);
        c.verifier(lu.ok() && *lu == k.voulu, "read back " + hexa(k.octet));
        c.verifier(octet_brut(fichier) == k.octet,
                   "entry " + hexa(octet_brut(fichier)) + ", wanted exactly " + hexa(k.octet));
        c.verifier(((mode(fichier) & 0222) == 0) == k.voulu.lecture_seule,
                   "write permission follows read-only, " + hexa(k.octet));
    }

    // What a write does between the unlock and the lock: the driver sets archive again,
    // the lock takes it away.
    c.verifier(p->fixer_attributs(fichier, {true, true, false}).ok(), "unlock");
    {
        // Opening for both reading and writing keeps the content, where writing alone would empty
        // the file. The block closes the stream, so the byte has reached the driver before the
        // attributs are read.
        std::fstream f(fichier, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(10);
        f.put('y');
        c.verifier(f.good(), "write in place");
    }
    // 0x20 for archive, added by the driver, plus 4 and 2 for system and hidden, left by the
    // unlock.
    c.verifier(octet_brut(fichier) == 0x26,
               "after a write the entry holds " + hexa(octet_brut(fichier)) + ", not 0x26");
    c.verifier(p->fixer_attributs(fichier, {true, true, true}).ok(), "lock");
    c.verifier(octet_brut(fichier) == 0x07,
               "after the lock the entry holds " + hexa(octet_brut(fichier)) + ", not 0x07");
    c.verifier(fs::file_size(fichier) == 600u, "still 600 bytes");

    // Root's rights pass over the read-only bit as over any missing write permission.
    const int fd = ::open(fichier.c_str(), O_WRONLY);
    // Printed and not checked, because the answer depends on who runs the test.
    std::printf("[ vfat     ] read-only SETTINGS.DAT opened for writing by uid %d: %s\n",
                static_cast<int>(::geteuid()), fd >= 0 ? "allowed" : std::strerror(errno));
    if (fd >= 0) {
        ::close(fd);
    }
    c.verifier(p->fixer_attributs(fichier, {}).ok() && ::unlink(fichier.c_str()) == 0, "cleanup");
    return c.texte();
}

// On a vfat drive that the caller mounted and names (the FAT stage runs this inside a
// virtual machine whose kernel has vfat), else on a loop mount of a new image.
TEST(LinuxEnRoot, BaladeurSurUnVraiLecteurVfat) {
    // An empty variable counts as not set. The drive must be a mount point named without a final
    // slash, as the checks add one; it is used in this very process, so neither root nor a private
    // namespace is asked for here.
    if (const char* monte = std::getenv("IBEAD_FAT"); monte != nullptr && *monte != '\0') {
        EXPECT_EQ(essayer_vfat(monte), "");
        return;
    }
    if (::geteuid() != 0) {
        GTEST_SKIP() << "not root: a vfat loop mount in a private mount namespace needs root";
    }
    if (!vfat_dans_le_noyau()) {
        GTEST_SKIP() << "vfat is not listed in /proc/filesystems: no real FAT drive to try "
                        "(tests/fat/run tries one in user-mode Linux)";
    }
    if (std::system("command -v mkfs.vfat >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "mkfs.vfat not found (package dosfstools): no FAT image can be made";
    }
    Dossier d;
    const std::string image = d / "ibead.img";
    // The space is there on purpose, so that the real mount table holds an escaped path; it is
    // also why the shell commands below quote their paths.
    const std::string point = d / "I BEAD";
    ASSERT_TRUE(fs::create_directory(point));
    { std::ofstream(image, std::ios::binary).put('\0'); }
    // Grows the one-byte file to 4 MiB (4 x 1024 x 1024 = 4194304 bytes), the size mkfs.vfat then
    // formats.
    fs::resize_file(image, 4 * 1024 * 1024);
    ASSERT_EQ(std::system(("mkfs.vfat -n IBEAD '" + image + "' >/dev/null 2>&1").c_str()), 0);
    IBEAD_EN_ESPACE_PRIVE([&]() -> std::string {
        if (std::system(("mount -t vfat -o loop '" + image + "' '" + point + "' 2>&1").c_str()) !=
            0) {
            return "SKIP the vfat image could not be loop-mounted";
        }
        // Kept in a variable so the drive can be unmounted before the report is returned.
        const std::string rapport = essayer_vfat(point);
        ::umount(point.c_str());
        return rapport;
    });
}

} // namespace
} // namespace ibead
