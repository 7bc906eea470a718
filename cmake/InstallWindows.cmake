# The Windows folder: beside reglages-ibead.exe, the Qt DLLs and plugins that it loads
# (measured under Wine: Core, Gui, Widgets, the windows platform, the windowsvista style)
# and the MinGW runtime DLLs that they need. Included by Install.cmake.

install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
        DESTINATION .)
# Qt looks for its plugins in these folders beside the executable.
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)

# The runtime DLLs, wherever this compiler keeps them.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE chemin OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${chemin}" OR NOT EXISTS "${chemin}")
    message(FATAL_ERROR "${dll} not found by ${CMAKE_CXX_COMPILER}")
  endif()
  install(FILES ${chemin} DESTINATION .)
endforeach()

# install(TARGETS) strips the executable; the DLLs are stripped here (cpack, install/strip).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB_RECURSE ibead_dll \"\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(dll IN LISTS ibead_dll)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\")
    endforeach()
  endif()
")
