# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later

# The portable folder: the executable with its station list, icon, launcher files, demo
# player, user's guide and README (on Windows, the guide alone, as a page), all in one
# folder that the user unpacks in their own files. The program writes its backup copy
# beside itself, so that folder must stay writable.
#   cmake --install build --prefix DIR    the folder itself
#   cpack --config build/CPackConfig.cmake    the same folder as a .tar.gz (.zip on Windows)
# On Windows the folder holds only what the program loads (cmake/InstallWindows.cmake).
if(NOT IBEAD_GUI)
  return()
endif()

set(IBEAD_EXE reglages-ibead)

install(TARGETS ${IBEAD_EXE} RUNTIME DESTINATION .)
# The command line, beside the window: the same folder, the same backup.
install(TARGETS reglages-ibead-cli RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/src/fm/station_fm2.csv DESTINATION .)
# The GPL travels with the program, beside its changes.
install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

if(WIN32)
  # The guide as LISEZ-MOI.html, for Windows alone: the README and docs/guide.md speak of
  # the sources and of Linux too.
  include(${CMAKE_CURRENT_LIST_DIR}/InstallWindows.cmake)
else()
  # The README is the short page that says what the program is; the guide is docs/guide.md.
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md DESTINATION docs)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/reglages-ibead.svg
          DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/reglages-ibead-256.png
          DESTINATION . RENAME reglages-ibead.png)

  # What the scripts need, laid out as in the source tree so that they run from either.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION data
          FILES_MATCHING PATTERN "*.png" PATTERN "*.svg" PATTERN "*.desktop")
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/install-desktop
                   ${PROJECT_SOURCE_DIR}/scripts/demo
          DESTINATION scripts)
  install(TARGETS ibead-demo RUNTIME DESTINATION outils)
  # The guide's pictures.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION docs
          FILES_MATCHING PATTERN "*.png")
endif()

set(CPACK_PACKAGE_NAME reglages-ibead)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Réglages du baladeur i-bead")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
