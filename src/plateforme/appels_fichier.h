// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The system calls of the write that a real file will not fail on demand, reached through
// a pointer so that a test can make them fail or watch them. The program never changes
// them: each points at the system's own call.

#ifdef _WIN32
#include "commun/erreurs_windows.h"
#endif

namespace ibead::appels {

#ifdef _WIN32
// FlushFileBuffers, after the bytes and before the close.
extern BOOL(WINAPI* vider)(HANDLE);
#else
// close, after fsync: where a network or removable drive reports a delayed write error.
extern int (*fermer)(int);
#endif

} // namespace ibead::appels
