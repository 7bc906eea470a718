# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-build for 64-bit Windows with Debian's MinGW-w64 (posix thread model).
#   -DIBEAD_QT_WINDOWS=DIR   the Qt for Windows made by scripts/qt-windows; without it, the
#                            Qt-free part alone (-DIBEAD_GUI=OFF)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ibead_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ibead_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ibead_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${ibead_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ibead_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES IBEAD_QT_WINDOWS)
if(IBEAD_QT_WINDOWS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${IBEAD_QT_WINDOWS})
  list(APPEND CMAKE_PREFIX_PATH ${IBEAD_QT_WINDOWS})
  # Qt's tools (moc, rcc, uic) are the host's own, of the same version.
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
  # Qt's DLLs use the MinGW runtime DLLs: the program shares them, so that one C++
  # runtime serves the whole process.
else()
  # Without Qt, the C and C++ runtimes are linked in: the .exe runs on its own.
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endif()

# Test programs run through this command (ctest, gtest discovery); scripts/test-windows
# points it at a wrapper that starts Wine as an unprivileged user.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(IBEAD_WINE wine)
  if(IBEAD_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${IBEAD_WINE})
  endif()
endif()
