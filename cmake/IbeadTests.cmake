# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later

# Test helpers. Every test_*.cpp is a GoogleTest program (no Qt), every gui_test_*.cpp a
# Qt Test program; each test function becomes one CTest entry.
#
# scripts/test runs some tests again, chosen by label: "utilisateur", as an ordinary user
# (root writes read-only files): every Qt Test program and the GoogleTest programs below,
# which work on real files; "locale", under a French locale (a comma in the frequencies).
set(ibead_tests_fichiers test_fichier test_plateforme_linux test_factice test_delai test_baladeur
    test_commandes test_cli_bout_en_bout)
set(ibead_tests_locale gui_test_chargement gui_test_page_fm gui_test_fm_fenetre gui_test_valeurs
    gui_test_aller_retour)

function(ibead_labels name out)
  set(labels "")
  if(name IN_LIST ibead_tests_fichiers OR name MATCHES "^gui_test_")
    list(APPEND labels utilisateur)
  endif()
  if(name IN_LIST ibead_tests_locale)
    list(APPEND labels locale)
  endif()
  set(${out} "${labels}" PARENT_SCOPE)
endfunction()

# GoogleTest program from one source file.
function(ibead_gtest name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${ARGN})
  ibead_warnings(${name})
  ibead_labels(${name} labels)
  set(proprietes "")
  if(labels)
    set(proprietes PROPERTIES LABELS "${labels}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${proprietes})
endfunction()

# Qt Test program from one source file; its private slots are read from the source to
# register one CTest entry per test function.
function(ibead_qttest name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets ${ARGN})
  ibead_warnings(${name})
  # A new test function is registered by the next build, not only by a new configure.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} texte)
  string(REGEX MATCHALL "private slots:[^}]*" blocs "${texte}")
  set(fonctions "")
  foreach(bloc IN LISTS blocs)
    string(REGEX MATCHALL "void [A-Za-z0-9_]+\\(\\)" decls "${bloc}")
    foreach(decl IN LISTS decls)
      string(REGEX REPLACE "void ([A-Za-z0-9_]+)\\(\\)" "\\1" f "${decl}")
      if(NOT f MATCHES "^(initTestCase|cleanupTestCase|init|cleanup)$" AND NOT f MATCHES "_data$")
        list(APPEND fonctions ${f})
      endif()
    endforeach()
  endforeach()
  if(NOT fonctions)
    message(FATAL_ERROR "${source}: no test function found under 'private slots:'")
  endif()
  ibead_labels(${name} labels)
  # Under Wine every window event costs a round trip to its server: the tests that click
  # or load thousands of times take minutes there.
  set(delai 120)
  if(WIN32)
    set(delai 600)
  endif()
  foreach(f IN LISTS fonctions)
    add_test(NAME ${name}.${f} COMMAND ${name} ${f})
    set_tests_properties(${name}.${f} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
      LABELS "${labels}"
      TIMEOUT ${delai})
  endforeach()
endfunction()
