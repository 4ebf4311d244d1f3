# A release: `cmake --build <dir> --target packages` makes this Linux build's
# package and those of the builds named in QUORVANE_RELEASE_PRESETS, and
# gathers them, with their SHA-256 sums, in <dir>/packages.
#
# Each of those builds is made from its configure preset, with QUORVANE_RELEASE
# on, in a folder of this build named for the preset; its CPack configuration
# (set in packaging/ for its platform) says what it packs. A platform's package
# joins a release through its preset's name here and its install rules and
# CPack settings in packaging/.
set(QUORVANE_RELEASE_PRESETS windows web)
set(QUORVANE_RELEASE_JOBS 4 CACHE STRING "How many jobs each build a release makes may run at once")

# Dated by the release, the packages' programs are the same on every build
# (a Windows program carries the time it was linked and stripped): the zip's
# and the installer's are one.
set(dated ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QUORVANE_RELEASE_EPOCH})
set(cpack_root ${PROJECT_BINARY_DIR}/cpack)
set(steps
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${cpack_root}
  COMMAND ${dated} ${CMAKE_CPACK_COMMAND} --config ${PROJECT_BINARY_DIR}/CPackConfig.cmake
          -B ${cpack_root}/linux)
set(made ${cpack_root}/linux)
foreach(preset IN LISTS QUORVANE_RELEASE_PRESETS)
  set(build ${PROJECT_BINARY_DIR}/${preset})
  list(APPEND steps
    COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} --preset ${preset} -B ${build}
            -DQUORVANE_RELEASE=ON
    COMMAND ${dated} ${CMAKE_COMMAND} --build ${build} --parallel ${QUORVANE_RELEASE_JOBS}
    COMMAND ${dated} ${CMAKE_CPACK_COMMAND} --config ${build}/CPackConfig.cmake
            -B ${cpack_root}/${preset})
  list(APPEND made ${cpack_root}/${preset})
endforeach()

add_custom_target(packages ${steps}
  COMMAND ${CMAKE_COMMAND} "-DMADE=${made}" -DDESTINATION=${PROJECT_BINARY_DIR}/packages
          -P ${CMAKE_CURRENT_SOURCE_DIR}/collect_packages.cmake
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  USES_TERMINAL
  VERBATIM)
# Everything this build's package installs.
add_dependencies(packages quorvane-cli quorvane_install_files)
if(TARGET quorvane)
  add_dependencies(packages quorvane)
endif()
