// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plateforme/fichier.h"

#include "commun/erreurs_windows.h"
#include "plateforme/appels_fichier.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace ibead {

using win32::echec;
using win32::echec_dernier;
using win32::Poignee;
using win32::SansBoiteSysteme;

namespace {

// Whether what a handle was opened on lies on a disk. Windows opens a pipe or a device such
// as CON or NUL like a file: a read of one may wait for ever, a write would go to it.
std::optional<Echec> pas_sur_disque(HANDLE h) {
    ::SetLastError(0);
    if (::GetFileType(h) == FILE_TYPE_DISK) {
        return std::nullopt;
    }
    if (const DWORD err = ::GetLastError(); err != 0) {
        return echec(Etape::ouverture, err);
    }
    return echec_ibead(Etape::ouverture, Erreur::pas_un_fichier_ordinaire);
}

// Where links are refused: a link at the name, looked at before any open, is refused
// without being opened.
std::optional<Echec> lien_vu(const std::wstring& large, Lien lien) {
    if (lien == Lien::refuse) {
        const DWORD a = ::GetFileAttributesW(large.c_str());
        if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            return echec_ibead(Etape::ouverture, Erreur::lien);
        }
    }
    return std::nullopt;
}

// Where links are refused, the open takes the link itself (FILE_FLAG_OPEN_REPARSE_POINT),
// and what it opened says whether it is one: the name may have changed since the look.
DWORD drapeaux_ouverture(Lien lien) {
    return FILE_ATTRIBUTE_NORMAL | (lien == Lien::refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
}

std::optional<Echec> lien_ouvert(HANDLE h, Lien lien) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (lien == Lien::refuse && ::GetFileInformationByHandle(h, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return echec_ibead(Etape::ouverture, Erreur::lien);
    }
    return std::nullopt;
}

// A regular file opened for reading, the path turned to UTF-16 first.
Resultat<HANDLE> ouvrir_ordinaire(const std::string& chemin, const AppelsFichier& appels,
                                  Lien lien) {
    const SansBoiteSysteme sans_boite;
    auto large = win32::chemin_large(chemin, Etape::ouverture);
    if (!large) {
        return large.echec();
    }
    if (auto e = lien_vu(*large, lien)) {
        return *e;
    }
    // Others may read or write it meanwhile: the player's file is never locked by us.
    const HANDLE h = appels.ouvrir(large->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, drapeaux_ouverture(lien), nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        // Windows refuses to open a folder as "access denied": say what it is.
        const DWORD a = ::GetFileAttributesW(large->c_str());
        if (err == ERROR_ACCESS_DENIED && a != INVALID_FILE_ATTRIBUTES &&
            (a & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return echec_errno(Etape::ouverture, EISDIR);
        }
        return echec(Etape::ouverture, err);
    }
    auto e = lien_ouvert(h, lien);
    if (!e) {
        e = pas_sur_disque(h);
    }
    if (e) {
        ::CloseHandle(h);
        return *e;
    }
    return h;
}

} // namespace

Resultat<std::size_t> lire_fichier(const std::string& chemin, std::span<std::uint8_t> octets,
                                   Lien lien) {
    return lire_fichier(chemin, octets, AppelsFichier{}, lien);
}

Resultat<std::size_t> lire_fichier(const std::string& chemin, std::span<std::uint8_t> octets,
                                   const AppelsFichier& appels, Lien lien) {
    const SansBoiteSysteme sans_boite;
    const auto ouvert = ouvrir_ordinaire(chemin, appels, lien);
    if (!ouvert) {
        return ouvert.echec();
    }
    Poignee f(*ouvert);
    // Straight into the bytes given: those read before an error keep their new values.
    // What lies past them is never interpreted, so it is not read.
    std::size_t lus = 0;
    while (lus < octets.size()) {
        DWORD n = 0;
        if (!::ReadFile(f.get(), octets.data() + lus, static_cast<DWORD>(octets.size() - lus), &n,
                        nullptr)) {
            return echec_dernier(Etape::lecture);
        }
        if (n == 0) {
            break;
        }
        lus += n;
    }
    // A handle opened for reading has nothing left to lose at close.
    f.fermer();
    return lus;
}

Resultat<void> ecrire_fichier(const std::string& chemin, std::span<const std::uint8_t> octets,
                              bool* cree, Lien lien) {
    return ecrire_fichier(chemin, octets, cree, AppelsFichier{}, lien);
}

Resultat<void> ecrire_fichier(const std::string& chemin, std::span<const std::uint8_t> octets,
                              bool* cree, const AppelsFichier& appels, Lien lien) {
    const SansBoiteSysteme sans_boite;
    if (cree != nullptr) {
        *cree = false;
    }
    auto large = win32::chemin_large(chemin, Etape::ouverture);
    if (!large) {
        return large.echec();
    }
    if (auto e = lien_vu(*large, lien)) {
        return *e;
    }
    // In place, never truncated: a longer file keeps its bytes past the ones given. Whether
    // the file is new comes from the open itself: an existing file is opened as it is, and
    // only a CREATE_NEW creation counts as made here, when not even a link had the name. A
    // file that came meanwhile is opened as it is; a link leading nowhere is not followed to
    // create its target, which a failed write would leave behind half written.
    const auto ouvrir = [&](DWORD disposition) {
        return appels.ouvrir(large->c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                             drapeaux_ouverture(lien), nullptr);
    };
    HANDLE h = ouvrir(OPEN_EXISTING);
    // A link into a missing folder answers "path not found", a link to a missing file
    // "file not found": either way the name itself is there.
    if (h == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_PATH_NOT_FOUND) {
        if (::GetFileAttributesW(large->c_str()) != INVALID_FILE_ATTRIBUTES) {
            return echec_ibead(Etape::ouverture, Erreur::pas_un_fichier_ordinaire);
        }
        ::SetLastError(ERROR_PATH_NOT_FOUND); // the reason given below
    }
    if (h == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_NOT_FOUND) {
        // The name is there but opens nothing: a link leading nowhere.
        if (::GetFileAttributesW(large->c_str()) != INVALID_FILE_ATTRIBUTES) {
            return echec_ibead(Etape::ouverture, Erreur::pas_un_fichier_ordinaire);
        }
        h = ouvrir(CREATE_NEW);
        if (h != INVALID_HANDLE_VALUE) {
            if (cree != nullptr) {
                *cree = true;
            }
        } else if (::GetLastError() == ERROR_FILE_EXISTS) {
            // A file that came meanwhile; or, under Wine, which shows a link leading nowhere
            // as missing, that link.
            h = ouvrir(OPEN_EXISTING);
            if (h == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_NOT_FOUND) {
                return echec_ibead(Etape::ouverture, Erreur::pas_un_fichier_ordinaire);
            }
        }
    }
    Poignee f(h);
    if (!f.valide()) {
        return echec_dernier(Etape::ouverture);
    }
    // Not one byte into a link where links are refused, a pipe or a device.
    if (auto e = lien_ouvert(f.get(), lien)) {
        return *e;
    }
    if (auto e = pas_sur_disque(f.get())) {
        return *e;
    }
    std::size_t ecrits = 0;
    while (ecrits < octets.size()) {
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(ecrits);
        DWORD n = 0;
        if (!::WriteFile(f.get(), octets.data() + ecrits,
                         static_cast<DWORD>(octets.size() - ecrits), &n, &position)) {
            return echec_dernier(Etape::ecriture);
        }
        if (n == 0) {
            // No progress and no reason given: treat it as a full device.
            return echec(Etape::ecriture, ERROR_DISK_FULL);
        }
        ecrits += n;
    }
    // The player may be unplugged right after: the bytes must be on the device.
    if (!appels.vider(f.get())) {
        return echec_dernier(Etape::vidage);
    }
    if (const DWORD err = f.fermer(appels.fermer); err != 0) {
        return echec(Etape::fermeture, err);
    }
    return {};
}

Resultat<void> supprimer_fichier(const std::string& chemin) {
    auto large = win32::chemin_large(chemin, Etape::suppression);
    if (!large) {
        return large.echec();
    }
    if (!::DeleteFileW(large->c_str())) {
        return echec_dernier(Etape::suppression);
    }
    return {};
}

namespace {

class FichierWindows : public FichierLecture {
public:
    explicit FichierWindows(HANDLE h) : f_(h) {}

    Resultat<std::size_t> lire(char* p, std::size_t n) override {
        DWORD k = 0;
        const DWORD demande = n > MAXDWORD ? MAXDWORD : static_cast<DWORD>(n);
        if (!::ReadFile(f_.get(), p, demande, &k, nullptr)) {
            return echec_dernier(Etape::lecture);
        }
        return static_cast<std::size_t>(k);
    }

    Resultat<void> rembobiner() override {
        if (!::SetFilePointerEx(f_.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN)) {
            return echec_dernier(Etape::lecture);
        }
        return {};
    }

    std::optional<std::uint64_t> taille() override {
        LARGE_INTEGER t{};
        if (::GetFileType(f_.get()) != FILE_TYPE_DISK || !::GetFileSizeEx(f_.get(), &t)) {
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(t.QuadPart);
    }

private:
    Poignee f_;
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
    return std::unique_ptr<FichierLecture>(std::make_unique<FichierWindows>(*ouvert));
}

} // namespace ibead
