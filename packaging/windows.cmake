# Windows: both programs with the README, the licence and the changes, all in
# one folder; CPack packs it as a portable zip and as an installer.

# Text for Windows users: the same words with CRLF line ends; with CONFIGURE,
# @PROJECT_VERSION@ and the like are filled in.
function(quorvane_windows_text source destination)
  file(READ ${source} text)
  if(ARGV2 STREQUAL "CONFIGURE")
    string(CONFIGURE "${text}" text @ONLY)
  endif()
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${destination} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${destination} DESTINATION .)
endfunction()

install(TARGETS quorvane quorvane-cli RUNTIME DESTINATION .)
quorvane_windows_text(README-windows.txt README.txt CONFIGURE)
quorvane_windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
quorvane_windows_text(${PROJECT_SOURCE_DIR}/CHANGELOG.md CHANGELOG.md)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-windows-x64)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
# The installer's own name and template (NSIS.template.in here).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cpack_generator_options.cmake)
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR})
set(CPACK_QUORVANE_ICON ${PROJECT_BINARY_DIR}/window/win32/quorvane.ico)
set(CPACK_QUORVANE_COPYRIGHT ${QUORVANE_COPYRIGHT})
