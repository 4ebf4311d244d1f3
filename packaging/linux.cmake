# Linux: the programs, the menu entry with its icons, the manual pages and the
# documents, installed where GNUInstallDirs puts them; CPack packs them as a
# .deb.
set(resources ${PROJECT_SOURCE_DIR}/resources)
set(docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME})

find_program(QUORVANE_CONVERT convert REQUIRED)
find_program(QUORVANE_HELP2MAN help2man REQUIRED)
find_program(QUORVANE_GZIP gzip REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

if(TARGET quorvane)
  install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  message(STATUS "The window quorvane is not built: installs and packages hold only quorvane-cli")
endif()
install(TARGETS quorvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry and its icon in the sizes the icon is drawn at.
install(FILES quorvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(icons)
foreach(size 16 32)
  set(icon icons/${size}x${size}/quorvane.png)
  # Without its time stamps the picture is the same on every build.
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory icons/${size}x${size}
    COMMAND ${QUORVANE_CONVERT} ${resources}/icon_${size}.xpm -strip
            -define png:exclude-chunks=date,time ${icon}
    DEPENDS ${resources}/icon_${size}.xpm
    VERBATIM)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${icon}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  list(APPEND icons ${icon})
endforeach()

# Manual pages, dated by the release. quorvane-cli's is made from its --help,
# so each build of the program makes its page again.
if(QUORVANE_RELEASE_DATE)
  set(dated ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QUORVANE_RELEASE_EPOCH})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -d ${QUORVANE_RELEASE_DATE} "+%B %Y"
    OUTPUT_VARIABLE QUORVANE_MANUAL_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
else()
  set(dated)
  set(QUORVANE_MANUAL_DATE "unreleased")
endif()
add_custom_command(
  OUTPUT quorvane-cli.1 quorvane-cli.1.gz
  COMMAND ${dated} ${QUORVANE_HELP2MAN} --no-info --section=1
          "--name=work out what one hit does, from field values"
          --include=${CMAKE_CURRENT_SOURCE_DIR}/quorvane-cli.h2m --output=quorvane-cli.1
          $<TARGET_FILE:quorvane-cli>
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tidy_cli_manual.py quorvane-cli.1
          "quorvane-cli ${PROJECT_VERSION}"
  COMMAND ${QUORVANE_GZIP} -9nkf quorvane-cli.1
  DEPENDS quorvane-cli quorvane-cli.h2m tidy_cli_manual.py
  VERBATIM)
configure_file(quorvane.1.in quorvane.1 @ONLY)
add_custom_command(
  OUTPUT quorvane.1.gz
  COMMAND ${QUORVANE_GZIP} -9nkf quorvane.1
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/quorvane.1
  VERBATIM)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quorvane.1.gz
              ${CMAKE_CURRENT_BINARY_DIR}/quorvane-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence under Debian's name for it, CHANGELOG.md as it stands, and the
# same changes in Debian's changelog form.
add_custom_command(
  OUTPUT changelog.gz
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/debian_changelog.py
          ${PROJECT_SOURCE_DIR}/CHANGELOG.md changelog ${CPACK_PACKAGE_NAME} ${QUORVANE_MAINTAINER}
  COMMAND ${QUORVANE_GZIP} -9nf changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md debian_changelog.py
  VERBATIM)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${docdir} RENAME copyright)
install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${docdir})

add_custom_target(quorvane_install_files ALL
                  DEPENDS ${icons} quorvane.1.gz quorvane-cli.1.gz changelog.gz)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUORVANE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Quorvane works out what one hit does in a twelve-fighter platform-fighting\n"
  "game: the damage dealt, knockback, hitlag, hitstun, launch velocities,\n"
  "handicap multipliers and the distance flown, frame by frame, exactly as\n"
  "the game's arithmetic produces them.\n"
  "\n"
  "The package holds the window, quorvane, and the same calculator without a\n"
  "window, quorvane-cli, which also sweeps a field, solves for a target and\n"
  "answers hits read as JSON Lines.")
# The libraries come from what the programs link; the window asks for a
# condensed face to fit its labels and takes another where it is missing.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-extra)
