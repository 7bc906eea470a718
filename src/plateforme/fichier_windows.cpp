// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plateforme/fichier.h"

#include "commun/erreurs_windows.h"
#include "plateforme/appels_fichier.h"

#include <cerrno>
#include <memory>
#include <optional>

namespace ibead {

BOOL(WINAPI* appels::vider)(HANDLE) = ::FlushFileBuffers;

using win32::echec;
using win32::echec_dernier;
using win32::Poignee;
using win32::SansBoiteSysteme;

Resultat<std::size_t> lire_fichier(const std::string& chemin, Tampon& t) {
    const SansBoiteSysteme sans_boite;
    auto large = win32::chemin_large(chemin, Etape::ouverture);
    if (!large) {
        return large.echec();
    }
    // Others may read or write it meanwhile: the player's file is never locked by us.
    Poignee f(::CreateFileW(large->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valide()) {
        return echec_dernier(Etape::ouverture);
    }
    // Straight into the image: cells read before an error keep their new bytes. What lies
    // past cell 599 is never interpreted, so it is not read.
    std::size_t lus = 0;
    while (lus < t.size()) {
        DWORD n = 0;
        if (!::ReadFile(f.get(), t.data() + lus, static_cast<DWORD>(t.size() - lus), &n, nullptr)) {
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

Resultat<void> ecrire_fichier(const std::string& chemin, const Tampon& t) {
    const SansBoiteSysteme sans_boite;
    auto large = win32::chemin_large(chemin, Etape::ouverture);
    if (!large) {
        return large.echec();
    }
    // In place, never truncated: OPEN_ALWAYS creates a missing file and keeps an existing
    // one's length, so a longer file keeps its bytes past 599.
    Poignee f(::CreateFileW(large->c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valide()) {
        return echec_dernier(Etape::ouverture);
    }
    std::size_t ecrits = 0;
    while (ecrits < t.size()) {
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(ecrits);
        DWORD n = 0;
        if (!::WriteFile(f.get(), t.data() + ecrits, static_cast<DWORD>(t.size() - ecrits), &n,
                         &position)) {
            return echec_dernier(Etape::ecriture);
        }
        if (n == 0) {
            // No progress and no reason given: treat it as a full device.
            return echec(Etape::ecriture, ERROR_DISK_FULL);
        }
        ecrits += n;
    }
    // The player may be unplugged right after: the bytes must be on the device.
    if (!appels::vider(f.get())) {
        return echec_dernier(Etape::vidage);
    }
    if (const DWORD err = f.fermer(); err != 0) {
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
    const SansBoiteSysteme sans_boite;
    auto large = win32::chemin_large(chemin, Etape::ouverture);
    if (!large) {
        return large.echec();
    }
    const HANDLE h = ::CreateFileW(large->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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
    return std::unique_ptr<FichierLecture>(std::make_unique<FichierWindows>(h));
}

} // namespace ibead
