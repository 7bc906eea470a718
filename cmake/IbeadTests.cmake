# Test helpers. Every test_*.cpp is a GoogleTest program (no Qt), every gui_test_*.cpp a
# Qt Test program; each test function becomes one CTest entry.

# GoogleTest program from one source file.
function(ibead_gtest name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${ARGN})
  ibead_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# Qt Test program from one source file; its private slots are read from the source to
# register one CTest entry per test function.
function(ibead_qttest name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets ${ARGN})
  ibead_warnings(${name})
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
  foreach(f IN LISTS fonctions)
    add_test(NAME ${name}.${f} COMMAND ${name} ${f})
    set_tests_properties(${name}.${f} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
      TIMEOUT 120)
  endforeach()
endfunction()
