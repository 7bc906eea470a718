// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the tests on Windows share: paths for the W functions and attributes compared the
// same way under Windows and under Wine.

#include "commun/erreurs_windows.h"

#include <string>

namespace ibead::essai {

// Wine gives every regular file the archive bit; Windows only to files written since it
// was last cleared.
inline bool sous_wine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

inline DWORD attributs_comparables(DWORD brut) {
    brut &= ~DWORD{FILE_ATTRIBUTE_NORMAL};
    if (sous_wine()) {
        brut &= ~DWORD{FILE_ATTRIBUTE_ARCHIVE};
    }
    return brut;
}

inline std::wstring large(const std::string& s) {
    return win32::en_utf16(s).value();
}

} // namespace ibead::essai
