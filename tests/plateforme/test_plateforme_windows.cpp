// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The real Windows layer on the machine's own drives and on real files in a temporary
// folder whose name is not ASCII. Under Wine (scripts/test-windows), IBEAD_LECTEUR_PRET
// names a drive whose root is an empty folder of the test's own, IBEAD_LECTEUR_ABSENT a
// drive whose folder is missing, as for a player that was unplugged, IBEAD_LECTEUR_NU a drive
// that keeps read-only but not hidden and system.

#include "commun/erreurs_windows.h"
#include "plateforme/fichier.h"
#include "plateforme/plateforme_windows.h"

#include "aide_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace ibead {
namespace {

using essai::attributs_comparables;
using essai::large;
using essai::sous_wine;

using Noms = std::vector<std::string>;
// The settings file's 600 bytes; this floor knows only bytes.
using Tampon = std::array<std::uint8_t, 600>;

// An unset variable and one set to nothing both come back as an empty string, so callers need just
// one empty() test before they skip. The getenv result is checked first because building a
// std::string from a null pointer is undefined.
std::string variable(const char* nom) {
    const char* v = std::getenv(nom);
    return v == nullptr ? std::string() : std::string(v);
}

bool contient(const Noms& noms, const std::string& n) {
    return std::find(noms.begin(), noms.end(), n) != noms.end();
}

// A letter that no drive uses, from the end of the alphabet.
std::string lettre_libre() {
    // GetLogicalDrives gives a bit mask with A: at bit 0. The loop runs from bit 25 (Z) down to
    // bit 3 (D), so A:, B: and C: are never offered. With Z: in use and Y: free, bit 25 is set,
    // bit 24 is clear, and 'A' + 24 gives "Y:".
    const DWORD utilisees = ::GetLogicalDrives();
    for (int k = 25; k >= 3; --k) {
        if ((utilisees & (DWORD{1} << k)) == 0) {
            return std::string(1, static_cast<char>('A' + k)) + ":";
        }
    }
    // Empty means that every letter from D: to Z: is taken; callers must check for it before they
    // build a path from the result.
    return {};
}

// Each test gets a fresh folder and a list of the paths it created. Removal is not recursive: a
// file or folder made without being added to crees_ stays on disk and keeps its parent folder from
// being removed.
class PlateformeWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        // GetTempPathW returns 0 on failure, and on success a path that ends in a backslash, so
        // the folder's name is appended directly.
        ASSERT_GT(::GetTempPathW(MAX_PATH + 1, temp), 0u);
        // The process id keeps two runs at the same time apart. Tests within one process share
        // this name, and CreateDirectoryW fails on an existing folder, so a test that leaves its
        // folder behind makes the next SetUp fail.
        dossier_ = win32::en_utf8(temp) + "ibead é " + std::to_string(::GetCurrentProcessId());
        ASSERT_TRUE(::CreateDirectoryW(large(dossier_).c_str(), nullptr)) << ::GetLastError();
        wchar_t courant[MAX_PATH + 1];
        // Some tests move the process to another folder. The starting one is kept so that TearDown
        // can go back before it deletes: Windows does not remove a folder that is a process's
        // current directory.
        ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH + 1, courant), 0u);
        courant_ = courant;
    }
    void TearDown() override {
        ::SetCurrentDirectoryW(courant_.c_str());
        // Deepest first.
        std::sort(crees_.begin(), crees_.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        // Length stands in for depth: a path is longer than that of any folder holding it, so
        // "racine\settings.dat" goes before "racine". Attributes are reset first because
        // DeleteFileW refuses a read-only file.
        for (const auto& p : crees_) {
            const auto l = large(p);
            ::SetFileAttributesW(l.c_str(), FILE_ATTRIBUTE_NORMAL);
            // DeleteFileW fails on a folder, and RemoveDirectoryW then takes over. On a symbolic
            // link it removes the link and leaves the target. Results are ignored, so a path whose
            // creation failed does no harm here.
            if (!::DeleteFileW(l.c_str())) {
                ::RemoveDirectoryW(l.c_str());
            }
        }
        ::RemoveDirectoryW(large(dossier_).c_str());
    }

    // Makes a file of taille bytes, all 'x', then sets its attributes. The 'x' matters: tests
    // write other values and look at the bytes to learn whether a write reached the file. The path
    // comes back unchanged so that a call can initialise a variable.
    std::string creer_fichier(const std::string& chemin, std::size_t taille = 0,
                              DWORD attributs = 0) {
        // Recorded before the file is made, so that cleanup also covers a creation that fails
        // halfway.
        crees_.push_back(chemin);
        const auto l = large(chemin);
        const HANDLE h = ::CreateFileW(l.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << chemin << " " << ::GetLastError();
        const std::vector<char> octets(taille, 'x');
        DWORD n = 0;
        EXPECT_TRUE(::WriteFile(h, octets.data(), static_cast<DWORD>(taille), &n, nullptr));
        ::CloseHandle(h);
        if (attributs != 0) {
            // Hidden and system first: Wine loses them when read-only comes in the same call.
            const DWORD avant = attributs & ~DWORD{FILE_ATTRIBUTE_READONLY};
            // For hidden, system and read-only (2 | 4 | 1 = 7) the first call sets 6 and the
            // second sets 7. For read-only alone avant is 0, and FILE_ATTRIBUTE_NORMAL is passed,
            // the Win32 value for a file with no other attribute.
            EXPECT_TRUE(
                ::SetFileAttributesW(l.c_str(), avant != 0 ? avant : FILE_ATTRIBUTE_NORMAL));
            EXPECT_TRUE(::SetFileAttributesW(l.c_str(), attributs));
        }
        return chemin;
    }

    // Makes one level only, so the parent must exist already: callers create the outer folder
    // first.
    std::string creer_dossier(const std::string& chemin) {
        crees_.push_back(chemin);
        EXPECT_TRUE(::CreateDirectoryW(large(chemin).c_str(), nullptr)) << chemin;
        return chemin;
    }

    // The letter and colon without a backslash, as in "C:". This relies on the temporary folder
    // having a drive-letter path, not a network one.
    std::string lettre_du_dossier() const { return dossier_.substr(0, 2); }

    PlateformeWindows p_;
    std::string dossier_; // no trailing backslash
    std::wstring courant_;
    // Every path put here is deleted at the end of the test, so it must hold only what the test
    // itself made.
    std::vector<std::string> crees_;
};

TEST_F(PlateformeWindowsTest, LecteursDansLOrdreDesLettres) {
    const Noms l = p_.lecteurs();
    ASSERT_FALSE(l.empty());
    EXPECT_TRUE(std::is_sorted(l.begin(), l.end()));
    // is_sorted accepts equal neighbours, so duplicates need their own check; in a sorted list
    // they are side by side, where adjacent_find sees them.
    EXPECT_EQ(std::adjacent_find(l.begin(), l.end()), l.end()) << "chaque lecteur une fois";
    // Every drive listed is a root, but one whose folder is gone (a player unplugged).
    const std::string absent = variable("IBEAD_LECTEUR_ABSENT");
    for (const auto& r : l) {
        // When the variable is not set, absent + "\\" is a lone backslash. No "X:\" entry equals
        // it, so every listed drive must then be a root.
        EXPECT_EQ(p_.est_racine(r), r != absent + "\\") << r;
    }
    EXPECT_TRUE(contient(l, lettre_du_dossier() + "\\"));
    // A usual Wine prefix maps C: to its own folder and Z: to the Unix root; on Windows itself
    // neither letter is taken for granted here.
    if (sous_wine()) {
        EXPECT_TRUE(contient(l, "C:\\"));
        EXPECT_TRUE(contient(l, "Z:\\"));
    }
}

TEST_F(PlateformeWindowsTest, EstRacine) {
    // Only letter, colon, backslash passes, in either case. "CD\" has the right length but no
    // colon, "C:/" has the wrong slash, and "é:\" is four bytes in UTF-8, its letter being outside
    // A to Z. The true cases also need the drives to be there, because est_racine refuses a letter
    // whose drive is gone.
    const std::vector<std::pair<std::string, bool>> cas = {
        {"C:\\", true}, {"z:\\", true},    {"C:", false},   {"C:\\Temp", false},
        {"C:/", false}, {"C:\\\\", false}, {"1:\\", false}, {"\\\\", false},
        {"", false},    {"CD\\", false},   {"é:\\", false},
    };
    for (const auto& [dossier, attendu] : cas) {
        EXPECT_EQ(p_.est_racine(dossier), attendu) << dossier;
    }
}

TEST_F(PlateformeWindowsTest, DossierCourantDuLecteurCourant) {
    const std::string sous = creer_dossier(dossier_ + "\\sous dossier");
    ASSERT_TRUE(::SetCurrentDirectoryW(large(sous).c_str()));
    // The drive may be given with or without its backslash, and both forms must lead to the same
    // folder.
    for (const auto& lecteur : {lettre_du_dossier() + "\\", lettre_du_dossier()}) {
        const auto d = p_.dossier_courant(lecteur);
        ASSERT_TRUE(d.ok()) << lecteur << " " << d.echec().code.message();
        EXPECT_EQ(*d, sous) << "sans barre finale hors racine";
    }
}

TEST_F(PlateformeWindowsTest, DossierCourantEnregistrePourUnAutreLecteur) {
    // The process stands on another ready drive; the temporary folder's drive keeps its
    // own current folder in the "=X:" variable, as cmd.exe records it.
    const std::string lettre = lettre_du_dossier();
    std::string autre;
    for (const auto& r : p_.lecteurs()) {
        // SetCurrentDirectoryW serves as the test for a ready drive: it fails on one that cannot
        // be opened, and the loop tries the next. On success the process is already standing
        // there, which the rest of the test needs.
        if (r.substr(0, 2) != lettre && ::SetCurrentDirectoryW(large(r).c_str())) {
            autre = r;
            break;
        }
    }
    if (autre.empty()) {
        GTEST_SKIP() << "pas d'autre lecteur prêt que " << lettre;
    }
    const std::string sous = creer_dossier(dossier_ + "\\enregistré");
    const std::wstring variable_lecteur = L"=" + large(lettre);
    struct Cas {
        // A borrowed pointer. The wide strings it points into are named variables declared before
        // the table, since a temporary would be gone by the time the loop reads it.
        const wchar_t* valeur; // nullptr: none recorded
        bool reussit;
        std::string attendu;
    };
    const std::wstring sous_l = large(sous);
    const std::wstring sous_barre = sous_l + L"\\";
    const std::wstring disparu = large(dossier_ + "\\disparu");
    // In order: a recorded folder, the same with a trailing backslash that must be trimmed, no
    // record, which means the drive's root, and a recorded folder that no longer exists. The last
    // must fail, not fall back to the root.
    const std::vector<Cas> cas = {
        {sous_l.c_str(), true, sous},
        {sous_barre.c_str(), true, sous},
        {nullptr, true, lettre + "\\"},
        {disparu.c_str(), false, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        // A null value deletes the variable, so the third case also clears what the second one
        // recorded.
        ASSERT_TRUE(::SetEnvironmentVariableW(variable_lecteur.c_str(), c.valeur));
        const auto d = p_.dossier_courant(lettre + "\\");
        ASSERT_EQ(d.ok(), c.reussit) << (d.ok() ? *d : d.echec().code.message());
        if (d.ok()) {
            EXPECT_EQ(*d, c.attendu);
        } else {
            EXPECT_EQ(d.echec().etape, Etape::dossier);
        }
    }
    ::SetEnvironmentVariableW(variable_lecteur.c_str(), nullptr);
}

TEST_F(PlateformeWindowsTest, LecteurPasPretEcarteSansBoiteDeDialogue) {
    // A letter defined on a folder that does not exist: listed like any drive, but it
    // cannot be opened. A system dialog would block this headless run.
    const std::string lettre = lettre_libre();
    if (lettre.empty()) {
        GTEST_SKIP() << "aucune lettre libre";
    }
    const std::wstring cible = large(dossier_ + "\\pas là");
    // The mapping is accepted although its target does not exist, which is what gives a letter
    // with nothing behind it.
    ASSERT_TRUE(::DefineDosDeviceW(0, large(lettre).c_str(), cible.c_str()));
    const UINT mode_avant = ::GetThreadErrorMode();
    // The results are gathered first and judged after the definition is removed. A fatal assertion
    // in between would return from the test and leave the letter mapped.
    const auto d = p_.dossier_courant(lettre + "\\");
    const auto l = p_.lister(lettre + "\\", "settings.dat");
    const auto t = p_.taille(lettre + "\\settings.dat");
    const Noms lecteurs = p_.lecteurs();
    ::DefineDosDeviceW(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, large(lettre).c_str(),
                       cible.c_str());
    EXPECT_FALSE(d.ok()) << *d;
    if (!d.ok()) {
        EXPECT_EQ(d.echec().etape, Etape::dossier);
    }
    EXPECT_FALSE(l.ok());
    EXPECT_FALSE(t.ok());
    EXPECT_EQ(::GetThreadErrorMode(), mode_avant) << "le mode d'erreur du fil est rendu";
    EXPECT_TRUE(std::is_sorted(lecteurs.begin(), lecteurs.end()));

    // A letter that no drive uses at all.
    const auto rien = p_.dossier_courant(lettre + "\\");
    // The definition is gone by now, so the same letter stands for no drive and must fail as well.
    EXPECT_FALSE(rien.ok());
}

TEST_F(PlateformeWindowsTest, BalayageDesLecteursSousWine) {
    // The drive scan's use of the layer: every drive's current folder, then its listing.
    const std::string pret = variable("IBEAD_LECTEUR_PRET");
    const std::string absent = variable("IBEAD_LECTEUR_ABSENT");
    if (pret.empty() || absent.empty()) {
        GTEST_SKIP()
            << "IBEAD_LECTEUR_PRET et IBEAD_LECTEUR_ABSENT viennent de scripts/test-windows";
    }
    // The name on disk is in mixed case while the searches below use lower case, so the scan has
    // to match without regard to case and report the spelling on disk.
    const std::string fichier =
        creer_fichier(pret + "\\Settings.DAT", 600, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    const Noms lecteurs = p_.lecteurs();
    ASSERT_TRUE(contient(lecteurs, pret + "\\"));
    ASSERT_TRUE(contient(lecteurs, absent + "\\")) << "un lecteur débranché reste listé";
    Noms trouves;
    for (const auto& lecteur : lecteurs) {
        const auto d = p_.dossier_courant(lecteur);
        if (lecteur == absent + "\\") {
            EXPECT_FALSE(d.ok()) << *d;
        }
        // Only the unplugged drive is required to fail. Others may fail too, depending on the
        // machine, and are passed over as a scan would do.
        if (!d.ok()) {
            continue;
        }
        const auto l = p_.lister(*d, "settings.dat");
        // A drive counts only if its current folder is its root and holds exactly one match; a
        // settings file in a subfolder that happens to be current is not taken.
        if (l.ok() && l->size() == 1 && p_.est_racine(*d)) {
            trouves.push_back(*d);
            if (*d == pret + "\\") {
                EXPECT_EQ(l->front(), "Settings.DAT");
            }
        }
    }
    EXPECT_TRUE(contient(trouves, pret + "\\"));
    EXPECT_EQ(p_.taille(pret + "\\" + "settings.dat").valeur(), 600u);
}

TEST_F(PlateformeWindowsTest, ListageParNomExact) {
    // One right file among near misses: a longer ending, a longer beginning, and no extension.
    // Each would slip through a comparison on part of the name.
    const std::string d = creer_dossier(dossier_ + "\\racine");
    creer_fichier(d + "\\Settings.DAT", 600, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    creer_fichier(d + "\\settings.dat.bak");
    creer_fichier(d + "\\xsettings.dat");
    creer_fichier(d + "\\settings");
    // A folder that bears the exact name must not be listed, because only files count.
    const std::string avec_dossier = creer_dossier(dossier_ + "\\avec dossier");
    creer_dossier(avec_dossier + "\\settings.dat");
    const std::string lecture_seule = creer_dossier(dossier_ + "\\lecture seule");
    creer_fichier(lecture_seule + "\\settings.dat", 600,
                  FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);

    struct Cas {
        std::string dossier;
        std::string nom;
        Noms attendu;
    };
    // The name is taken literally: "*.dat" and "settin?s.dat" would match Settings.DAT if they
    // reached the Win32 search as patterns. A name with a backslash does not descend into a
    // subfolder, and an empty name matches nothing. All of these succeed with an empty list.
    const std::vector<Cas> cas = {
        {d, "settings.dat", {"Settings.DAT"}},
        {d + "\\", "settings.dat", {"Settings.DAT"}},
        {d, "SETTINGS.DAT", {"Settings.DAT"}},
        {d, "settings.da", {}},
        {d, "*.dat", {}},
        {d, "settings.dat*", {}},
        {d, "settin?s.dat", {}},
        {d, "", {}},
        {dossier_, "racine\\settings.dat", {}},
        {avec_dossier, "settings.dat", {}},
        {lecture_seule, "settings.dat", {"settings.dat"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.dossier + " | " + c.nom);
        const auto l = p_.lister(c.dossier, c.nom);
        ASSERT_TRUE(l.ok()) << l.echec().code.message();
        EXPECT_EQ(*l, c.attendu);
    }

    // A missing folder is a failure, unlike a folder without a match, so a caller can tell the two
    // apart.
    const auto absent = p_.lister(dossier_ + "\\absent", "settings.dat");
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.echec().etape, Etape::listage);
    EXPECT_EQ(absent.echec().code, std::errc::no_such_file_or_directory);
}

// A folder whose UTF-16 name holds a lone surrogate: the name listed opens that file.
TEST_F(PlateformeWindowsTest, NomAvecUneDemiPaireSeule) {
    // 0xD800 is the first half of a surrogate pair with no second half, which strict UTF-8 cannot
    // encode; en_utf8 and large must still carry it there and back. The escape has to end the
    // literal, since a hex escape swallows any hex digits after it.
    const std::string d = win32::en_utf8(large(dossier_) + L"\\cl\xD800");
    // Created directly and not with creer_dossier, whose EXPECT would turn a file system's refusal
    // into a failed test instead of a skipped one.
    if (!::CreateDirectoryW(large(d).c_str(), nullptr)) {
        GTEST_SKIP() << "this file system refuses such a name: " << ::GetLastError();
    }
    crees_.push_back(d);
    creer_fichier(d + "\\settings.dat", 600);
    const auto l = p_.lister(d, "settings.dat");
    ASSERT_TRUE(l.ok()) << l.echec().code.message();
    ASSERT_EQ(*l, Noms{"settings.dat"});
    const std::string chemin = d + "\\" + l->front();
    EXPECT_EQ(p_.taille(chemin).valeur(), 600u);
    Tampon t{};
    // 7 differs both from the 'x' on disk and from the zeros in relu, so the final comparison
    // holds only if the write and the read both took place.
    t.fill(7);
    ASSERT_TRUE(p_.ecrire_fichier(chemin, t, nullptr).ok());
    Tampon relu{};
    ASSERT_EQ(p_.lire_fichier(chemin, relu).valeur(), 600u);
    EXPECT_EQ(relu, t);
}

TEST_F(PlateformeWindowsTest, Taille) {
    // Empty, one byte short, the exact size, and one past 16 bits: cut to 16 bits, 70000 would
    // come back as 4464.
    for (const std::size_t n : {0u, 599u, 600u, 70000u}) {
        const auto f = creer_fichier(dossier_ + "\\f" + std::to_string(n), n);
        const auto t = p_.taille(f);
        ASSERT_TRUE(t.ok()) << n << " " << t.echec().code.message();
        EXPECT_EQ(*t, n);
    }
    const auto cache =
        creer_fichier(dossier_ + "\\caché", 600,
                      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(p_.taille(cache).valeur(), 600u);

    const auto absent = p_.taille(dossier_ + "\\absent");
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.echec().etape, Etape::taille);
    EXPECT_EQ(absent.echec().code, std::errc::no_such_file_or_directory);
    // A folder gives an error of its own, not a size of 0 that would pass for an empty file.
    const auto dossier = p_.taille(dossier_);
    ASSERT_FALSE(dossier.ok());
    EXPECT_EQ(dossier.echec().code, std::errc::is_a_directory);
}

TEST_F(PlateformeWindowsTest, AttributsExacts) {
    const Attributs rien{};
    // The order of the fields is cache, systeme, lecture_seule; the braced values throughout these
    // tests depend on it.
    const Attributs tous{true, true, true};
    const std::vector<Attributs> voulus = {
        rien,
        {true, false, false},
        {false, true, false},
        {false, false, true},
        {true, true, false},
        {true, false, true},
        tous,
    };
    const std::string f = creer_fichier(dossier_ + "\\settings.dat", 600);
    // Each combination is reached from no attribute and from all three, so bits are both set and
    // cleared. Going from tous to {true, false, false}, for example, must remove system and
    // read-only.
    for (const Attributs depart : {rien, tous}) {
        for (const Attributs a : voulus) {
            SCOPED_TRACE(testing::Message() << "depuis " << depart.lecture_seule << " vers "
                                            << a.cache << a.systeme << a.lecture_seule);
            ASSERT_TRUE(p_.fixer_attributs(f, depart).ok());
            const auto r = p_.fixer_attributs(f, a);
            ASSERT_TRUE(r.ok()) << r.echec().code.message();
            EXPECT_EQ(p_.lire_attributs(f).valeur(), a);
            // The expected value is built from the Win32 bits and compared with the system's own
            // answer, so a mistake shared by fixer_attributs and lire_attributs cannot hide.
            // {true, false, true} gives 2 | 1 = 3.
            const DWORD attendu = (a.cache ? FILE_ATTRIBUTE_HIDDEN : 0) |
                                  (a.systeme ? FILE_ATTRIBUTE_SYSTEM : 0) |
                                  (a.lecture_seule ? FILE_ATTRIBUTE_READONLY : 0);
            EXPECT_EQ(attributs_comparables(::GetFileAttributesW(large(f).c_str())), attendu)
                << "exactement ceux-là, aucun autre";
        }
    }

    const auto absent = p_.fixer_attributs(dossier_ + "\\absent", tous);
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.echec().etape, Etape::attributs);
    EXPECT_EQ(absent.echec().code, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(p_.lire_attributs(dossier_ + "\\absent").ok());
}

TEST_F(PlateformeWindowsTest, EcritureDuFichierDuLecteur) {
    // What "Ecrire i-bead" does with the layer: hidden and system (read-only cleared),
    // write in place, then hidden, system and read-only again, and nothing else: the
    // archive bit of the player's file goes (Windows only; Wine shows it always).
    const std::string f = creer_fichier(dossier_ + "\\Settings.DAT", 700,
                                        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                            FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    Tampon image;
    image.fill(0x42);

    // While read-only is set the write has to be refused. This shows that clearing the bit below
    // is needed, and that the run has no rights that would bypass it.
    const auto refuse = ecrire_fichier(f, image);
    ASSERT_FALSE(refuse.ok()) << "écrit malgré la lecture seule : les tests tournent-ils en root ?";
    EXPECT_EQ(refuse.echec().code, std::errc::permission_denied);

    ASSERT_TRUE(p_.fixer_attributs(f, {true, true, false}).ok());
    const auto ecrit = ecrire_fichier(f, image);
    ASSERT_TRUE(ecrit.ok()) << ecrit.echec().code.message();
    ASSERT_TRUE(p_.fixer_attributs(f, {true, true, true}).ok());

    // The archive bit given at creation is missing from the expected value: fixer_attributs
    // replaces the whole set and does not add to it.
    EXPECT_EQ(attributs_comparables(::GetFileAttributesW(large(f).c_str())),
              DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY});
    EXPECT_EQ(p_.taille(f).valeur(), 700u) << "la fin du fichier reste";
    Tampon relu{};
    ASSERT_TRUE(lire_fichier(f, relu).ok());
    EXPECT_EQ(relu, image);
}

// A link made where the test's folder lies; false, with the system's reason, where the
// system or Wine cannot make one.
bool lien(const std::string& cible, const std::string& nom, DWORD& raison) {
    // The system call takes the link's name first and the target second, the reverse of this
    // helper. The target need not exist, which the dead links below rely on. The flag lets an
    // account without the link privilege succeed where developer mode is on.
    if (::CreateSymbolicLinkW(large(nom).c_str(), large(cible).c_str(),
                              SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        return true;
    }
    raison = ::GetLastError();
    return false;
}

// A link in the player's place is not the player's file: not listed on a drive's root,
// not measured, its target's attributes and bytes never touched. Beside the program a
// link to a file is the user's own, listed and followed; one that leads nowhere is no
// backup.
TEST_F(PlateformeWindowsTest, UnLienALaPlaceDuFichier) {
    const std::string racine = creer_dossier(dossier_ + "\\racine");
    const std::string ailleurs = creer_fichier(dossier_ + "\\ailleurs.dat", 600);
    const std::string nom = racine + "\\settings.dat";
    DWORD raison = 0;
    if (!lien(ailleurs, nom, raison)) {
        GTEST_SKIP() << "no symbolic link can be made here (error " << raison << ")";
    }
    // Added only once the link exists. Its path is longer than its folder's, so cleanup removes
    // the link first.
    crees_.push_back(nom);
    // GetFileAttributesW describes the link itself and not its target, so a real link shows the
    // reparse bit. Without it the refusals below would have nothing to recognise.
    const DWORD vu = ::GetFileAttributesW(large(nom).c_str());
    if (vu == INVALID_FILE_ATTRIBUTES || (vu & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        GTEST_SKIP() << "the link made does not show as one (attributes " << vu << ")";
    }
    const DWORD cible_avant = ::GetFileAttributesW(large(ailleurs).c_str());

    // The same link seen both ways: Lien::refuse hides it, Lien::suivi lists it under the link's
    // own name.
    EXPECT_TRUE(p_.lister(racine, "settings.dat", Lien::refuse).valeur().empty());
    EXPECT_EQ(p_.lister(racine, "settings.dat", Lien::suivi).valeur(), Noms{"settings.dat"});
    EXPECT_EQ(p_.taille(nom).echec().code, Erreur::lien);
    EXPECT_EQ(p_.fixer_attributs(nom, {true, true, true}).echec().code, Erreur::lien);
    EXPECT_EQ(p_.lire_attributs(nom).echec().code, Erreur::lien);
    Tampon t{};
    t.fill(0x42);
    EXPECT_EQ(p_.ecrire_fichier(nom, t, nullptr, Lien::refuse).echec().code, Erreur::lien);
    EXPECT_EQ(p_.lire_fichier(nom, t, Lien::refuse).echec().code, Erreur::lien);
    // After the refusals the target must be as it was: same attributes, same size, and a first
    // byte still 'x' and not 0x42.
    EXPECT_EQ(::GetFileAttributesW(large(ailleurs).c_str()), cible_avant);
    EXPECT_EQ(p_.taille(ailleurs).valeur(), 600u);
    Tampon relu{};
    ASSERT_EQ(p_.lire_fichier(ailleurs, relu).valeur(), 600u);
    EXPECT_EQ(relu[0], 'x');
    // Followed, as for the backup.
    ASSERT_TRUE(p_.ecrire_fichier(nom, t, nullptr).ok());
    ASSERT_EQ(p_.lire_fichier(ailleurs, relu).valeur(), 600u);
    EXPECT_EQ(relu, t);

    // Leading nowhere, or into a missing folder: no backup, and no write makes its target.
    const std::string mort = racine + "\\Settings.Dat.mort";
    const std::string perdu = racine + "\\perdu.dat";
    // Two kinds of dead link, one to a missing file in an existing folder and one into a missing
    // folder. Windows has separate errors for these, yet the write must report the same code for
    // both.
    ASSERT_TRUE(lien(dossier_ + "\\absent.dat", mort, raison)) << raison;
    crees_.push_back(mort);
    ASSERT_TRUE(lien(dossier_ + "\\absent\\cible.dat", perdu, raison)) << raison;
    crees_.push_back(perdu);
    EXPECT_TRUE(p_.lister(racine, "Settings.Dat.mort", Lien::suivi).valeur().empty());
    for (const auto& l : {mort, perdu}) {
        SCOPED_TRACE(l);
        // Starts as true so that false afterwards proves the call set it, even though it failed.
        bool cree = true;
        const auto r = p_.ecrire_fichier(l, t, &cree);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.echec().code, Erreur::pas_un_fichier_ordinaire) << r.echec().code.message();
        EXPECT_FALSE(cree);
    }
    // Opening a dead link for creation can make the file it points to, so the target's absence is
    // checked, not just the error.
    EXPECT_EQ(::GetFileAttributesW(large(dossier_ + "\\absent.dat").c_str()),
              INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(::GetFileAttributesW(large(dossier_ + "\\absent").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A drive letter whose drive is gone is no root: the write checks it before anything.
TEST_F(PlateformeWindowsTest, UnLecteurDebrancheNEstPlusUneRacine) {
    const std::string absent = variable("IBEAD_LECTEUR_ABSENT");
    if (absent.empty()) {
        GTEST_SKIP() << "IBEAD_LECTEUR_ABSENT vient de scripts/test-windows";
    }
    EXPECT_FALSE(p_.est_racine(absent + "\\"));
    EXPECT_TRUE(p_.est_racine(lettre_du_dossier() + "\\"));
    const std::string libre = lettre_libre();
    // With no free letter this last check is left out; the ones above still count.
    if (!libre.empty()) {
        EXPECT_FALSE(p_.est_racine(libre + "\\"));
    }
}

// A drive that keeps read-only but drops hidden and system (IBEAD_LECTEUR_NU, which
// scripts/test-windows mounts where Wine cannot keep them): the player's file is unlocked,
// written and protected as off FAT on Linux, not refused for the two bits it cannot hold.
TEST_F(PlateformeWindowsTest, UnDisqueSansCacheNiSystemeEstEcritCommeSousLinux) {
    const std::string lecteur = variable("IBEAD_LECTEUR_NU");
    if (lecteur.empty()) {
        GTEST_SKIP() << "IBEAD_LECTEUR_NU names no such drive (scripts/test-windows mounts one "
                        "as root)";
    }
    const std::string f = creer_fichier(lecteur + "\\settings.dat", 600);
    // A probe for the kind of drive: the call succeeds even where the bit is dropped, so only
    // reading it back tells. A drive that keeps hidden cannot show the behaviour tested here.
    ASSERT_TRUE(::SetFileAttributesW(large(f).c_str(), FILE_ATTRIBUTE_HIDDEN));
    if ((::GetFileAttributesW(large(f).c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0) {
        GTEST_SKIP() << lecteur << " keeps hidden: not the drive this test needs";
    }
    Tampon t{};
    t.fill(0x37);
    // Succeeds although hidden and system do not stick; the next line checks that read-only, the
    // one bit this drive can hold, did.
    ASSERT_TRUE(p_.fixer_attributs(f, {true, true, true}).ok());
    EXPECT_TRUE(p_.lire_attributs(f).valeur().lecture_seule);
    EXPECT_FALSE(ecrire_fichier(f, t).ok()) << "read-only is kept";
    const auto ouvert = p_.fixer_attributs(f, {true, true, false});
    ASSERT_TRUE(ouvert.ok()) << ouvert.echec().code.message();
    ASSERT_TRUE(ecrire_fichier(f, t).ok());
    const auto protege = p_.fixer_attributs(f, {true, true, true});
    ASSERT_TRUE(protege.ok()) << protege.echec().code.message();
    // What is read back is what the drive holds, not what was asked for. The extra parentheses
    // keep the macro from splitting the braces at their commas.
    EXPECT_EQ(p_.lire_attributs(f).valeur(), (Attributs{false, false, true}));
    Tampon relu{};
    ASSERT_EQ(lire_fichier(f, relu).valeur(), 600u);
    EXPECT_EQ(relu, t);
}

TEST_F(PlateformeWindowsTest, DossierDuProgramme) {
    const std::string d = p_.dossier_programme();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.back(), '\\');
    // The folder ends with its separator, so a file name is appended as it stands. The check looks
    // for this test's own executable by name, so renaming the test program means changing it here
    // too.
    EXPECT_NE(::GetFileAttributesW(large(d + "test_plateforme_windows.exe").c_str()),
              INVALID_FILE_ATTRIBUTES)
        << d;
    EXPECT_EQ(p_.separateur(), '\\');
    // The cast gives null unless the factory's object really is the Windows layer, which ties
    // plateforme_systeme to the class tested above.
    EXPECT_NE(dynamic_cast<PlateformeWindows*>(plateforme_systeme().get()), nullptr);
}

} // namespace
} // namespace ibead
