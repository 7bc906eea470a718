# Cross-build for 64-bit Windows with Debian's MinGW-w64 (posix thread model), with the
# C and C++ runtimes linked in so that the .exe runs on its own (and under Wine).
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

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run through this command (ctest, gtest discovery); scripts/test-windows
# points it at a wrapper that starts Wine as an unprivileged user.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(IBEAD_WINE wine)
  if(IBEAD_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${IBEAD_WINE})
  endif()
endif()
