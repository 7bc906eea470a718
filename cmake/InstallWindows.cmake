# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows folder: beside reglages-ibead.exe, the Qt DLLs and plugins that it loads
# (measured under Wine: Core, Gui, Widgets, the windows platform, the windowsvista style),
# the compiler's runtime DLLs, Qt's French texts, the window's font, the notices of all
# that, and the user guide. Included by Install.cmake.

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
    list(APPEND ibead_systeme "${dll}=${chemin}")
  endforeach()
else()
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
  include(InstallRequiredSystemLibraries)
endif()

# Qt's French texts and the font that every caption is measured in (DejaVu Sans): the
# program looks for them in these folders beside itself. On Linux it takes Qt's own
# translations and the system's fonts, so the tar.gz has neither.
# With the Qt of scripts/qt-windows (a Debian host), everything below is required: a zip
# without its notices must not be made.
set(ibead_exiger OFF)
if(IBEAD_QT_WINDOWS)
  set(ibead_exiger ON)
endif()
macro(ibead_manque quoi)
  if(ibead_exiger)
    message(FATAL_ERROR "${quoi}")
  else()
    message(WARNING "${quoi}: the Windows folder is made without it")
  endif()
endmacro()

# Both files are found by src/app/CMakeLists.txt, which copies them beside the built program.
function(ibead_fichier_systeme variable dossier nom paquet)
  if(${variable})
    install(FILES ${${variable}} DESTINATION ${dossier})
    set(ibead_systeme ${ibead_systeme} "${dossier}/${nom}=${${variable}}" PARENT_SCOPE)
  else()
    ibead_manque("${nom} not found (Debian: apt install ${paquet})")
  endif()
endfunction()
ibead_fichier_systeme(IBEAD_QTBASE_FR translations qtbase_fr.qm qt6-translations-l10n)
ibead_fichier_systeme(IBEAD_DEJAVU_SANS polices DejaVuSans.ttf fonts-dejavu-core)

# Debian's python3, where apt puts python3-markdown.
find_program(IBEAD_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(IBEAD_PYTHON3 python3)
set(ibead_markdown 1)
if(IBEAD_PYTHON3)
  execute_process(COMMAND ${IBEAD_PYTHON3} -c "import markdown"
                  RESULT_VARIABLE ibead_markdown OUTPUT_QUIET ERROR_QUIET)
endif()
set(ibead_dossier "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}")
# The user's guide as a page that opens with a double-click, with its pictures.
if(ibead_markdown EQUAL 0)
  install(CODE "
    execute_process(COMMAND \"${IBEAD_PYTHON3}\" \"${CMAKE_CURRENT_LIST_DIR}/lisez-moi.py\"
                            \"${PROJECT_SOURCE_DIR}/docs/guide.md\" \"${ibead_dossier}\"
                    COMMAND_ERROR_IS_FATAL ANY)
  ")
else()
  ibead_manque("python3 with the markdown module not found (Debian: apt install python3-markdown)")
endif()
# The notices: Qt's, from the notices/ that scripts/qt-windows keeps beside its Qt, and the
# Debian copyright of each package that another shipped file comes from.
if(IBEAD_QT_WINDOWS AND EXISTS "${IBEAD_QT_WINDOWS}/notices/sources-compilees" AND IBEAD_PYTHON3)
  # The source archive's name and sum, which the source offers give.
  install(CODE "
    execute_process(COMMAND \"${IBEAD_PYTHON3}\" \"${CMAKE_CURRENT_LIST_DIR}/licences-windows.py\"
                            \"${IBEAD_QT_WINDOWS}\" \"${ibead_dossier}\"
                            \"${IBEAD_ARCHIVE_SOURCE}\" \"${IBEAD_SHA256_SOURCE}\" ${ibead_systeme}
                    COMMAND_ERROR_IS_FATAL ANY)
  ")
else()
  ibead_manque("the Qt notices (notices/ of scripts/qt-windows) not found")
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
