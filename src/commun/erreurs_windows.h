// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the Windows files share: Win32 error codes turned into the error_code of an Echec,
// handles closed on every way out, no system dialog for a drive without medium.

#include "commun/resultat.h"
#include "commun/texte_windows.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <system_error>

namespace ibead::win32 {

// The common cases in generic_category, so that callers compare them portably; the rest
// in system_category, which raison_echec words by their Win32 number.
inline std::error_code code_erreur(DWORD err) {
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
        return std::make_error_code(std::errc::permission_denied);
    case ERROR_WRITE_PROTECT:
        return std::make_error_code(std::errc::read_only_file_system);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
    case ERROR_DEVICE_NOT_CONNECTED:
        return std::make_error_code(std::errc::io_error);
    case ERROR_NO_UNICODE_TRANSLATION:
        return std::make_error_code(std::errc::illegal_byte_sequence);
    default:
        return std::error_code(static_cast<int>(err), std::system_category());
    }
}

inline Echec echec(Etape etape, DWORD err) {
    return Echec{etape, code_erreur(err)};
}

// Read right after the failed call, before anything else can overwrite it.
inline Echec echec_dernier(Etape etape) {
    return echec(etape, ::GetLastError());
}

// A path as the W functions want it, or the Echec of the step that was given it.
inline Resultat<std::wstring> chemin_large(const std::string& chemin, Etape etape) {
    auto large = en_utf16(chemin);
    if (!large) {
        return echec(etape, ERROR_NO_UNICODE_TRANSLATION);
    }
    return std::move(*large);
}

// Closes the handle on every way out; fermer() closes now and tells how it went.
class Poignee {
public:
    explicit Poignee(HANDLE h) : h_(h) {}
    ~Poignee() {
        if (valide()) {
            ::CloseHandle(h_);
        }
    }
    Poignee(const Poignee&) = delete;
    Poignee& operator=(const Poignee&) = delete;

    HANDLE get() const { return h_; }
    bool valide() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    // Closes now, with `fermeture` in CloseHandle's place: 0 when closed, the Win32 error
    // otherwise.
    DWORD fermer(BOOL(WINAPI* fermeture)(HANDLE) = ::CloseHandle) {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return fermeture(h) ? 0 : ::GetLastError();
    }

private:
    HANDLE h_;
};

// For its lifetime, a drive without medium or not ready makes the calls of this thread fail
// with an error instead of asking the user, in a system dialog, to insert a disk.
class SansBoiteSysteme {
public:
    SansBoiteSysteme() {
        ancien_ = ::GetThreadErrorMode();
        pose_ = ::SetThreadErrorMode(ancien_ | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX,
                                     nullptr) != 0;
    }
    ~SansBoiteSysteme() {
        if (pose_) {
            ::SetThreadErrorMode(ancien_, nullptr);
        }
    }
    SansBoiteSysteme(const SansBoiteSysteme&) = delete;
    SansBoiteSysteme& operator=(const SansBoiteSysteme&) = delete;

private:
    DWORD ancien_ = 0;
    bool pose_ = false;
};

} // namespace ibead::win32
