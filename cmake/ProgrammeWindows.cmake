# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later

# ibead_programme_windows(TARGET DESCRIPTION): gives a Windows program of the project its
# resources: the icon, the version that Explorer shows (in French, with DESCRIPTION) and the
# application manifest (programme-windows.manifest: Windows 10 and 11, Qt's DPI awareness,
# UTF-8 as the ANSI code page). The window and the command line both call it.
function(ibead_programme_windows cible description)
  enable_language(RC)
  set(IBEAD_RC_NOM ${cible})
  set(IBEAD_RC_DESCRIPTION "${description}")
  set(IBEAD_RC_ICONE ${PROJECT_SOURCE_DIR}/data/icons/reglages-ibead.ico)
  set(IBEAD_RC_MANIFESTE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/programme-windows.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${cible}.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/programme-windows.rc.in ${rc} @ONLY)
  # windres reads both files: a change to either must rebuild the resources.
  set_source_files_properties(${rc} PROPERTIES
    OBJECT_DEPENDS "${IBEAD_RC_ICONE};${IBEAD_RC_MANIFESTE}")
  target_sources(${cible} PRIVATE ${rc})
endfunction()
