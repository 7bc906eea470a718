# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows folder: beside reglages-ibead.exe, the Qt DLLs and plugins that it loads
# (measured under Wine: Core, Gui, Widgets, the windows platform, the windowsvista style)
# and the compiler's runtime DLLs. Included by Install.cmake.

install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
        DESTINATION .)
# Qt looks for its plugins in these folders beside the executable.
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
# The native look; named otherwise from Qt 6.7 on.
foreach(style Qt6::QWindowsVistaStylePlugin Qt6::QModernWindowsStylePlugin)
  if(TARGET ${style})
    install(FILES $<TARGET_FILE:${style}> DESTINATION styles)
  endif()
endforeach()

if(MINGW)
  # The runtime DLLs, wherever this compiler keeps them.
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE chemin OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${chemin}" OR NOT EXISTS "${chemin}")
      message(FATAL_ERROR "${dll} not found by ${CMAKE_CXX_COMPILER}")
    endif()
    install(FILES ${chemin} DESTINATION .)
  endforeach()
else()
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
  include(InstallRequiredSystemLibraries)
endif()

if(CMAKE_STRIP)
  # install(TARGETS) strips the executable; the DLLs are stripped here (cpack, install/strip).
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      file(GLOB_RECURSE ibead_dll \"\${CMAKE_INSTALL_PREFIX}/*.dll\")
      foreach(dll IN LISTS ibead_dll)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\")
      endforeach()
    endif()
  ")
endif()
