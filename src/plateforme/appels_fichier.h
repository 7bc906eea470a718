// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The system calls of the file layer that a real file will not fail or change on demand,
// passed in so that a test can make them fail, watch them, or swap the entry between the
// look and the open. The program passes the system's own calls.

#ifdef _WIN32
#include "commun/erreurs_windows.h"
#else
#include <sys/types.h>
#include <unistd.h>
#endif

namespace ibead {

struct AppelsFichier {
#ifdef _WIN32
    // CreateFileW, every open of a file to read or to write.
    HANDLE(WINAPI* ouvrir)
    (LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) = ::CreateFileW;
    // FlushFileBuffers, after the bytes and before the close.
    BOOL(WINAPI* vider)(HANDLE) = ::FlushFileBuffers;
    // CloseHandle, after the flush: where a network drive reports a delayed write error.
    BOOL(WINAPI* fermer)(HANDLE) = ::CloseHandle;
#else
    // open, every open of a file to read or to write; the mode is used only on creation.
    int (*ouvrir)(const char* chemin, int drapeaux, mode_t mode) = ouvrir_systeme;
    // fsync, after the bytes and before the close.
    int (*vider)(int) = ::fsync;
    // close, after fsync: where a network or removable drive reports a delayed write error.
    int (*fermer)(int) = ::close;

    // open itself takes its mode as a variadic argument, which no pointer can hold.
    static int ouvrir_systeme(const char* chemin, int drapeaux, mode_t mode);
#endif
};

} // namespace ibead
