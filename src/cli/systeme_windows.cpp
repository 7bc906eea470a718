// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/systeme.h"

#include "commun/erreurs_windows.h"

#include <algorithm>

namespace ibead::cli {

namespace {

// Writes UTF-8 text through Win32 handles, for the standard streams and for exported files.
// FluxStandard::ecrire sends UTF-16 to a console and falls back on tout_ecrire for anything else;
// ecrire_texte uses tout_ecrire on a file it opens and closes itself.
Resultat<void> tout_ecrire(HANDLE h, std::string_view texte) {
    while (!texte.empty()) {
        DWORD ecrits = 0;
        // WriteFile takes a 32-bit count, so pieces are capped at 1 MiB: the cast loses nothing,
        // and 2.5 MiB takes at least three calls.
        const DWORD n = static_cast<DWORD>(std::min<std::size_t>(texte.size(), 1 << 20));
        if (!::WriteFile(h, texte.data(), n, &ecrits, nullptr)) {
            return win32::echec_dernier(Etape::ecriture);
        }
        texte.remove_prefix(ecrits);
    }
    return {};
}

} // namespace

Resultat<void> FluxStandard::ecrire(std::string_view texte) {
    const HANDLE h = ::GetStdHandle(numero_ == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) {
        return win32::echec(Etape::ecriture, ERROR_INVALID_HANDLE);
    }
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, so a redirected stream skips to the bytes
    // below.
    if (::GetConsoleMode(h, &mode)) {
        // Text that is no UTF-8 (it never comes from here) goes out as bytes.
        if (const auto large = win32::en_utf16(texte)) {
            std::wstring_view reste = *large;
            while (!reste.empty()) {
                DWORD ecrits = 0;
                const DWORD n = static_cast<DWORD>(std::min<std::size_t>(reste.size(), 8192));
                if (!::WriteConsoleW(h, reste.data(), n, &ecrits, nullptr)) {
                    return win32::echec_dernier(Etape::ecriture);
                }
                // Advances by what was really written, in UTF-16 units, not by what was asked for.
                reste.remove_prefix(ecrits);
            }
            return {};
        }
    }
    return tout_ecrire(h, texte);
}

Resultat<void> ecrire_texte(const std::string& chemin, std::string_view texte) {
    const auto large = win32::chemin_large(chemin, Etape::ouverture);
    if (!large) {
        return large.echec();
    }
    const HANDLE h = ::CreateFileW(large->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return win32::echec_dernier(Etape::ouverture);
    }
    auto r = tout_ecrire(h, texte);
    // CloseHandle comes first in the condition so that it runs even after a failed write; that
    // earlier failure is then the one returned.
    if (!::CloseHandle(h) && r) {
        return win32::echec_dernier(Etape::fermeture);
    }
    return r;
}

} // namespace ibead::cli
