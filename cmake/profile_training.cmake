# A release's programs are compiled with a profile of the batch: the command
# line tool is first built to count what it runs, answers the batch's
# realistic mix and the corpus of typed and edge-case hits, and every file is
# then compiled knowing which of its branches those take. Code the training
# never ran is compiled as it is without a profile, so nothing is slower for
# having been left out (the slow flights, the windows). The computation's
# float operations are the same either way: a profile changes how code is
# laid out and inlined, not what it computes.
set(QUORVANE_PROFILE_BUILD ${CMAKE_BINARY_DIR}/profile-training)
set(QUORVANE_PROFILE_DIR ${CMAKE_BINARY_DIR}/profile)
set(trained ${CMAKE_BINARY_DIR}/profile-trained.stamp)
set(training_inputs ${PROJECT_SOURCE_DIR}/bench/batch_mix.jsonl
                    ${PROJECT_SOURCE_DIR}/tests/data/batch_corpus.jsonl)
# Every source the command line tool is built from: a profile from other
# sources would not match the code compiled with it.
file(GLOB profiled_sources LIST_DIRECTORIES false CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/numtext/* ${PROJECT_SOURCE_DIR}/hit/* ${PROJECT_SOURCE_DIR}/window/*
     ${PROJECT_SOURCE_DIR}/cli/* ${PROJECT_SOURCE_DIR}/resources/*)

# Counts add up from run to run, so each training starts from none.
add_custom_command(
  OUTPUT ${trained}
  COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${QUORVANE_PROFILE_BUILD}
          -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
          -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=${CMAKE_INTERPROCEDURAL_OPTIMIZATION}
          "-DCMAKE_CXX_FLAGS=-fprofile-generate=${QUORVANE_PROFILE_DIR} -fprofile-prefix-path=${QUORVANE_PROFILE_BUILD} -fprofile-update=atomic"
          -DQUORVANE_BENCH=OFF -DBUILD_TESTING=OFF
  COMMAND ${CMAKE_COMMAND} --build ${QUORVANE_PROFILE_BUILD} --target quorvane-cli
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QUORVANE_PROFILE_DIR}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=${QUORVANE_PROFILE_BUILD}/cli/quorvane-cli
          "-DINPUTS=${training_inputs}" -P ${PROJECT_SOURCE_DIR}/cmake/profile_run.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${trained}
  DEPENDS ${profiled_sources} ${training_inputs} ${PROJECT_SOURCE_DIR}/cmake/profile_run.cmake
  COMMENT "Training the release's profile on the batch"
  VERBATIM)
add_custom_target(profile_training DEPENDS ${trained})

# Object paths are taken from the build folder on, which both builds share.
add_compile_options(-fprofile-use=${QUORVANE_PROFILE_DIR}
                    -fprofile-prefix-path=${CMAKE_BINARY_DIR} -fprofile-partial-training
                    -Wno-missing-profile)

# Every target that compiles waits for the training, in this folder and
# every one below it.
function(quorvane_wait_for_profile dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "LIBRARY|EXECUTABLE" AND NOT type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${target} profile_training)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    quorvane_wait_for_profile(${subdir})
  endforeach()
endfunction()
