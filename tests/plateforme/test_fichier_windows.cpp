// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading and writing settings.dat through the Win32 calls, on real files in a temporary
// folder whose name is not ASCII (the paths go through UTF-16).

#include "commun/erreurs_windows.h"
#include "plateforme/appels_fichier.h"
#include "plateforme/fichier.h"

#include "aide_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ibead {
namespace {

using essai::attributs_comparables;
using essai::large;
using essai::sous_wine;

using Octets = std::vector<std::uint8_t>;
// The settings file's 600 bytes; this floor knows only bytes.
using Tampon = std::array<std::uint8_t, 600>;

Octets suite(std::size_t n, std::uint8_t graine) {
    Octets v(n);
    for (std::size_t k = 0; k < n; ++k) {
        v[k] = static_cast<std::uint8_t>(k * 13 + graine);
    }
    return v;
}

Tampon rempli(std::uint8_t valeur) {
    Tampon t;
    t.fill(valeur);
    return t;
}

Tampon image_de(const Octets& o) {
    Tampon t{};
    std::copy_n(o.begin(), t.size(), t.begin());
    return t;
}

class FichierWindows : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_GT(::GetTempPathW(MAX_PATH + 1, temp), 0u);
        dossier_ = win32::en_utf8(temp) + "ibead réglages " +
                   std::to_string(::GetCurrentProcessId()) + "\\";
        ASSERT_TRUE(::CreateDirectoryW(large(dossier_).c_str(), nullptr)) << ::GetLastError();
    }
    void TearDown() override {
        for (const auto& nom : crees_) {
            const auto p = large(chemin(nom));
            ::SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileW(p.c_str());
        }
        ::RemoveDirectoryW(large(dossier_).c_str());
    }

    std::string chemin(const std::string& nom) {
        if (std::find(crees_.begin(), crees_.end(), nom) == crees_.end()) {
            crees_.push_back(nom);
        }
        return dossier_ + nom;
    }

    void poser(const std::string& nom, const Octets& octets, DWORD attributs = 0) {
        const auto p = large(chemin(nom));
        const HANDLE h = ::CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << ::GetLastError();
        DWORD n = 0;
        ASSERT_TRUE(::WriteFile(h, octets.data(), static_cast<DWORD>(octets.size()), &n, nullptr));
        ASSERT_EQ(n, octets.size());
        ::CloseHandle(h);
        if (attributs != 0) {
            // Hidden and system first: Wine loses them when read-only comes in the same call.
            ASSERT_TRUE(
                ::SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
            ASSERT_TRUE(::SetFileAttributesW(p.c_str(), attributs));
        }
    }

    std::optional<Octets> contenu(const std::string& nom) {
        const auto p = large(chemin(nom));
        const HANDLE h = ::CreateFileW(p.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            return std::nullopt;
        }
        Octets o(100000);
        DWORD n = 0;
        const BOOL lu = ::ReadFile(h, o.data(), static_cast<DWORD>(o.size()), &n, nullptr);
        ::CloseHandle(h);
        if (!lu) {
            return std::nullopt;
        }
        o.resize(n);
        return o;
    }

    DWORD attributs(const std::string& nom) {
        return attributs_comparables(::GetFileAttributesW(large(chemin(nom)).c_str()));
    }

    std::string dossier_;
    std::vector<std::string> crees_;
};

TEST_F(FichierWindows, LectureRemplitSeulementLesCellulesDuFichier) {
    for (const std::size_t taille : {0u, 1u, 599u, 600u, 601u, 1000u}) {
        SCOPED_TRACE(taille);
        const Octets octets = suite(taille, 7);
        poser("settings.dat", octets);
        Tampon t = rempli(0xEE);
        const auto r = lire_fichier(chemin("settings.dat"), t);
        ASSERT_TRUE(r.ok()) << r.echec().code.message();
        EXPECT_EQ(*r, std::min<std::size_t>(taille, 600));
        for (std::size_t k = 0; k < t.size(); ++k) {
            ASSERT_EQ(t[k], k < taille ? octets[k] : 0xEE) << "cellule " << k;
        }
    }
}

TEST_F(FichierWindows, LectureDUnFichierCacheSystemeEnLectureSeule) {
    const Octets octets = suite(600, 3);
    poser("Settings.DAT", octets,
          FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
    Tampon t{};
    const auto r = lire_fichier(chemin("Settings.DAT"), t);
    ASSERT_TRUE(r.ok()) << r.echec().code.message();
    EXPECT_EQ(t, image_de(octets));
}

TEST_F(FichierWindows, EcritureEnPlace) {
    // The file before the write (none: missing), then: 600 cells at 0..599, the rest kept.
    const std::vector<std::optional<std::size_t>> avant = {std::nullopt, 0u, 100u, 600u, 700u};
    const Tampon image = rempli(0x5A);
    for (const auto& taille : avant) {
        SCOPED_TRACE(taille ? std::to_string(*taille) : "absent");
        const Octets ancien = suite(taille.value_or(0), 11);
        if (taille) {
            poser("settings.dat", ancien);
        } else {
            ::DeleteFileW(large(chemin("settings.dat")).c_str());
        }
        const auto r = ecrire_fichier(chemin("settings.dat"), image);
        ASSERT_TRUE(r.ok()) << r.echec().code.message();
        const auto apres = contenu("settings.dat");
        ASSERT_TRUE(apres);
        ASSERT_EQ(apres->size(), std::max<std::size_t>(taille.value_or(0), 600));
        EXPECT_EQ(image_de(*apres), image);
        if (ancien.size() > 600) {
            EXPECT_TRUE(std::equal(apres->begin() + 600, apres->end(), ancien.begin() + 600))
                << "la fin d'un fichier plus long doit rester";
        }
    }
}

TEST_F(FichierWindows, EcritureGardeCacheEtSysteme) {
    // The player's file between "hidden and system" and "hidden, system and read-only".
    poser("settings.dat", suite(600, 1), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    const auto r = ecrire_fichier(chemin("settings.dat"), rempli(9));
    ASSERT_TRUE(r.ok()) << r.echec().code.message();
    EXPECT_EQ(image_de(contenu("settings.dat").value()), rempli(9));
    EXPECT_EQ(attributs("settings.dat"), DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM});
}

// The layer's flush, watched: how often it came, whether the 600 bytes were in the file by
// then (read through a handle of our own), and the error it is made to give (0: none).
struct Vidage {
    std::wstring chemin;
    Tampon attendu{};
    int appels = 0;
    bool octets_deja_la = false;
    DWORD erreur = 0;
};
Vidage* vidage = nullptr;

BOOL WINAPI vider_observe(HANDLE h) {
    Vidage& v = *vidage;
    ++v.appels;
    const HANDLE l =
        ::CreateFileW(v.chemin.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (l != INVALID_HANDLE_VALUE) {
        Tampon lu{};
        DWORD n = 0;
        v.octets_deja_la = ::ReadFile(l, lu.data(), static_cast<DWORD>(lu.size()), &n, nullptr) &&
                           n == lu.size() && lu == v.attendu;
        ::CloseHandle(l);
    }
    if (v.erreur != 0) {
        ::SetLastError(v.erreur);
        return FALSE;
    }
    return ::FlushFileBuffers(h);
}

TEST_F(FichierWindows, EcritureVideeSurLeDisqueAvantDeReussir) {
    struct Remise {
        ~Remise() { vidage = nullptr; }
    } remise;
    AppelsFichier appels;
    appels.vider = vider_observe;
    struct Cas {
        DWORD erreur;
        std::optional<std::errc> attendu; // none: the write succeeds
    };
    const std::vector<Cas> cas = {
        {0, std::nullopt},
        {ERROR_IO_DEVICE, std::errc::io_error},
        {ERROR_DISK_FULL, std::errc::no_space_on_device},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.erreur);
        poser("settings.dat", suite(700, 6));
        Vidage v;
        v.chemin = large(chemin("settings.dat"));
        v.attendu = rempli(0x3C);
        v.erreur = c.erreur;
        vidage = &v;
        const auto r = ecrire_fichier(chemin("settings.dat"), rempli(0x3C), nullptr, appels);
        EXPECT_EQ(v.appels, 1);
        EXPECT_TRUE(v.octets_deja_la);
        if (!c.attendu) {
            EXPECT_TRUE(r.ok()) << r.echec().code.message();
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.echec().etape, Etape::vidage);
            EXPECT_EQ(r.echec().code, *c.attendu) << r.echec().code.message();
        }
        EXPECT_EQ(image_de(contenu("settings.dat").value()), rempli(0x3C));
    }
}

TEST_F(FichierWindows, FichierEnLectureSeuleRefuseLEcriture) {
    const Octets ancien = suite(600, 5);
    poser("settings.dat", ancien,
          FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
    const auto r = ecrire_fichier(chemin("settings.dat"), rempli(1));
    ASSERT_FALSE(r.ok()) << "écrit malgré la lecture seule : les tests tournent-ils en root ?";
    EXPECT_EQ(r.echec().etape, Etape::ouverture);
    EXPECT_EQ(r.echec().code, std::errc::permission_denied) << r.echec().code.message();
    EXPECT_EQ(contenu("settings.dat").value(), ancien);
}

TEST_F(FichierWindows, EchecsDOuverture) {
    struct Cas {
        std::string chemin;
        std::errc attendu;
        bool ecriture_aussi; // a missing file in an existing folder is created
    };
    const std::vector<Cas> cas = {
        {dossier_ + "absent.dat", std::errc::no_such_file_or_directory, false},
        {dossier_ + "pas de dossier\\settings.dat", std::errc::no_such_file_or_directory, true},
        {dossier_ + "\xC3(.dat", std::errc::illegal_byte_sequence, true}, // not UTF-8
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.chemin);
        Tampon t = rempli(4);
        const auto lu = lire_fichier(c.chemin, t);
        ASSERT_FALSE(lu.ok());
        EXPECT_EQ(lu.echec().etape, Etape::ouverture);
        EXPECT_EQ(lu.echec().code, c.attendu) << lu.echec().code.message();
        EXPECT_EQ(t, rempli(4));
        if (c.ecriture_aussi) {
            const auto ecrit = ecrire_fichier(c.chemin, t);
            ASSERT_FALSE(ecrit.ok());
            EXPECT_EQ(ecrit.echec().etape, Etape::ouverture);
            EXPECT_EQ(ecrit.echec().code, c.attendu) << ecrit.echec().code.message();
        }
    }
}

// Windows opens a device name or a pipe like a file, and a read of one may wait for ever:
// refused at once, before any read.
TEST_F(FichierWindows, CeQuiNEstPasUnFichierEstRefuseSansAttendre) {
    const std::string tube = "\\\\.\\pipe\\ibead-" + std::to_string(::GetCurrentProcessId());
    // The server end, which never writes: a read from the other end would wait for ever.
    // One instance for each of the two opens below.
    HANDLE serveurs[2];
    for (HANDLE& serveur : serveurs) {
        serveur =
            ::CreateNamedPipeW(large(tube).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                               PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
        ASSERT_NE(serveur, INVALID_HANDLE_VALUE) << ::GetLastError();
    }
    struct Cas {
        std::string chemin;
        std::optional<std::error_code> attendu; // none: any failure of the open will do
    };
    const std::vector<Cas> cas = {
        {"NUL", make_error_code(Erreur::pas_un_fichier_ordinaire)},
        {"\\\\.\\NUL", make_error_code(Erreur::pas_un_fichier_ordinaire)},
        {tube, make_error_code(Erreur::pas_un_fichier_ordinaire)},
        {"CON", std::nullopt}, // the console, when the process has one
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.chemin);
        const DWORD debut = ::GetTickCount();
        Tampon t = rempli(4);
        const auto lu = lire_fichier(c.chemin, t);
        ASSERT_FALSE(lu.ok());
        EXPECT_EQ(lu.echec().etape, Etape::ouverture);
        if (c.attendu) {
            EXPECT_EQ(lu.echec().code, *c.attendu) << lu.echec().code.message();
        }
        EXPECT_EQ(t, rempli(4));
        const auto ouvert = ouvrir_lecture(c.chemin);
        ASSERT_FALSE(ouvert.ok());
        if (c.attendu) {
            EXPECT_EQ(ouvert.echec().code, *c.attendu) << ouvert.echec().code.message();
        }
        EXPECT_LT(::GetTickCount() - debut, 5000u);
    }
    for (const HANDLE serveur : serveurs) {
        ::CloseHandle(serveur);
    }
}

// Whether the write's own open made the file: what a failed backup may remove.
TEST_F(FichierWindows, EcritureDitSiElleACreeLeFichier) {
    poser("existant.dat", suite(10, 3));
    ASSERT_TRUE(::CreateDirectoryW(large(dossier_ + "dossier.dat").c_str(), nullptr));
    struct Cas {
        std::string chemin;
        bool reussit;
        bool cree;
    };
    const std::vector<Cas> cas = {
        {chemin("nouveau.dat"), true, true},
        {chemin("existant.dat"), true, false},
        {dossier_ + "dossier.dat", false, false},
        {dossier_ + "pas de dossier\\settings.dat", false, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.chemin);
        bool cree = !c.cree;
        const auto r = ecrire_fichier(c.chemin, rempli(9), &cree);
        EXPECT_EQ(r.ok(), c.reussit) << r.echec().code.message();
        EXPECT_EQ(cree, c.cree);
    }
    ::RemoveDirectoryW(large(dossier_ + "dossier.dat").c_str());
    EXPECT_EQ(contenu("existant.dat"), Octets(600, 9));
}

TEST_F(FichierWindows, UneErreurSansEquivalentGardeLeCodeDuSysteme) {
    // Another program holds the file without sharing it.
    poser("settings.dat", suite(600, 2));
    const HANDLE verrou =
        ::CreateFileW(large(chemin("settings.dat")).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(verrou, INVALID_HANDLE_VALUE);
    Tampon t{};
    const auto lu = lire_fichier(chemin("settings.dat"), t);
    const auto ecrit = ecrire_fichier(chemin("settings.dat"), t);
    ::CloseHandle(verrou);
    for (const auto* r : {&lu.echec(), &ecrit.echec()}) {
        EXPECT_EQ(r->etape, Etape::ouverture);
        EXPECT_EQ(r->code, std::error_code(ERROR_SHARING_VIOLATION, std::system_category()));
        EXPECT_FALSE(r->code.message().empty());
    }
    EXPECT_FALSE(lu.ok());
    EXPECT_FALSE(ecrit.ok());
}

// As alarm() does on POSIX: a write that waits on a pipe or a console would hang the suite;
// it ends the test program instead.
void CALLBACK sonner(PVOID, BOOLEAN) {
    ::ExitProcess(14);
}
class Alarme {
public:
    explicit Alarme(DWORD ms) {
        if (!::CreateTimerQueueTimer(&minuterie_, nullptr, sonner, nullptr, ms, 0,
                                     WT_EXECUTEONLYONCE)) {
            minuterie_ = nullptr;
        }
    }
    ~Alarme() {
        if (minuterie_ != nullptr) {
            ::DeleteTimerQueueTimer(nullptr, minuterie_, INVALID_HANDLE_VALUE);
        }
    }
    Alarme(const Alarme&) = delete;
    Alarme& operator=(const Alarme&) = delete;

private:
    HANDLE minuterie_ = nullptr;
};

// A pipe whose server end reads, and how many bytes reached it.
struct TubeLu {
    std::string nom;
    HANDLE serveur = INVALID_HANDLE_VALUE;
    explicit TubeLu(const std::string& suffixe)
        : nom("\\\\.\\pipe\\ibead-" + suffixe + std::to_string(::GetCurrentProcessId())) {
        serveur =
            ::CreateNamedPipeW(large(nom).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                               PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    }
    ~TubeLu() { ::CloseHandle(serveur); }
    TubeLu(const TubeLu&) = delete;
    TubeLu& operator=(const TubeLu&) = delete;
    DWORD recus() const {
        DWORD n = 0;
        return ::PeekNamedPipe(serveur, nullptr, 0, nullptr, &n, nullptr) ? n : 0;
    }
};

// Nothing is written to a device or a pipe: refused at the open, before the first byte.
TEST_F(FichierWindows, LEcritureRefuseCeQuiNEstPasUnFichier) {
    const Alarme alarme(20000);
    TubeLu tube("ecriture-");
    ASSERT_NE(tube.serveur, INVALID_HANDLE_VALUE) << ::GetLastError();
    struct Cas {
        std::string chemin;
        std::optional<std::error_code> attendu; // none: any failure of the open will do
    };
    const std::vector<Cas> cas = {
        {"NUL", make_error_code(Erreur::pas_un_fichier_ordinaire)},
        {"\\\\.\\NUL", make_error_code(Erreur::pas_un_fichier_ordinaire)},
        {tube.nom, make_error_code(Erreur::pas_un_fichier_ordinaire)},
        {"CON", std::nullopt}, // the console, when the process has one
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.chemin);
        bool cree = true;
        const auto r = ecrire_fichier(c.chemin, rempli(0x42), &cree);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.echec().etape, Etape::ouverture);
        if (c.attendu) {
            EXPECT_EQ(r.echec().code, *c.attendu) << r.echec().code.message();
        }
        EXPECT_FALSE(cree);
        EXPECT_EQ(tube.recus(), 0u);
    }
}

// The name comes to lead to a device or a pipe between the look and the open: what was
// opened is looked at, refused at once, and closed.
struct Echange {
    std::wstring vers; // what the open opens instead of the name given
    HANDLE ouvert = INVALID_HANDLE_VALUE;
};
Echange* echange = nullptr;

HANDLE WINAPI ouvrir_autre_chose(LPCWSTR, DWORD acces, DWORD partage, LPSECURITY_ATTRIBUTES s,
                                 DWORD disposition, DWORD drapeaux, HANDLE modele) {
    echange->ouvert =
        ::CreateFileW(echange->vers.c_str(), acces, partage, s,
                      disposition == CREATE_NEW ? OPEN_EXISTING : disposition, drapeaux, modele);
    return echange->ouvert;
}

TEST_F(FichierWindows, UnNomQuiChangeAvantLOuvertureEstRefuse) {
    const Alarme alarme(20000);
    struct Remise {
        ~Remise() { echange = nullptr; }
    } remise;
    AppelsFichier appels;
    appels.ouvrir = ouvrir_autre_chose;
    poser("settings.dat", suite(600, 3));
    for (const char* vers : {"NUL", "tube"}) {
        for (int operation = 0; operation < 3; ++operation) {
            SCOPED_TRACE(std::string(vers) + " " + std::to_string(operation));
            // A pipe instance takes one client: a new one for each open.
            TubeLu tube("echange-");
            ASSERT_NE(tube.serveur, INVALID_HANDLE_VALUE) << ::GetLastError();
            Echange e{large(std::string(vers) == "tube" ? tube.nom : vers)};
            echange = &e;
            Tampon t = rempli(7);
            Echec echec_vu{};
            if (operation == 0) {
                const auto r = lire_fichier(chemin("settings.dat"), t, appels);
                ASSERT_FALSE(r.ok());
                echec_vu = r.echec();
            } else if (operation == 1) {
                const auto r = ouvrir_lecture(chemin("settings.dat"), appels);
                ASSERT_FALSE(r.ok());
                echec_vu = r.echec();
            } else {
                const auto r = ecrire_fichier(chemin("settings.dat"), t, nullptr, appels);
                ASSERT_FALSE(r.ok());
                echec_vu = r.echec();
            }
            EXPECT_EQ(echec_vu.etape, Etape::ouverture);
            EXPECT_EQ(echec_vu.code, Erreur::pas_un_fichier_ordinaire) << echec_vu.code.message();
            ASSERT_NE(e.ouvert, INVALID_HANDLE_VALUE) << "nothing was opened";
            DWORD drapeaux = 0;
            EXPECT_FALSE(::GetHandleInformation(e.ouvert, &drapeaux)) << "left open";
            EXPECT_EQ(t, rempli(7));
            EXPECT_EQ(tube.recus(), 0u);
        }
    }
    EXPECT_EQ(contenu("settings.dat"), suite(600, 3));
}

// A network drive may report a delayed write error only at the close, which a real file
// will not do on demand: a close that closes, then fails.
DWORD erreur_fermeture = 0;
BOOL WINAPI fermer_puis_echouer(HANDLE h) {
    ::CloseHandle(h);
    ::SetLastError(erreur_fermeture);
    return FALSE;
}

TEST_F(FichierWindows, UneFermetureEnEchecApresLEcritureEstDite) {
    AppelsFichier appels;
    appels.fermer = fermer_puis_echouer;
    const std::vector<std::pair<DWORD, std::errc>> cas = {
        {ERROR_IO_DEVICE, std::errc::io_error},
        {ERROR_DISK_FULL, std::errc::no_space_on_device},
    };
    for (const auto& [err, attendu] : cas) {
        SCOPED_TRACE(err);
        erreur_fermeture = err;
        poser("settings.dat", suite(700, 8));
        const auto r = ecrire_fichier(chemin("settings.dat"), rempli(0x33), nullptr, appels);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.echec().etape, Etape::fermeture);
        EXPECT_EQ(r.echec().code, attendu) << r.echec().code.message();
        // The bytes went out before the close said it had lost them.
        Octets voulu = suite(700, 8);
        std::fill_n(voulu.begin(), 600, std::uint8_t{0x33});
        EXPECT_EQ(contenu("settings.dat"), voulu);
    }
}

} // namespace
} // namespace ibead
