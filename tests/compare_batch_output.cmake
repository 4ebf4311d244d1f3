# Runs CLI --batch on INPUT and compares standard output with EXPECTED, line by
# line, and the exit status with EXPECTED_STATUS. A cross-built CLI runs under
# EMULATOR.
execute_process(COMMAND ${EMULATOR} ${CLI} --batch INPUT_FILE ${INPUT} OUTPUT_VARIABLE actual
                RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT status EQUAL EXPECTED_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED_STATUS}")
endif()
if(NOT actual STREQUAL expected)
  get_filename_component(name ${EXPECTED} NAME_WE)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual "${actual}")
  message(FATAL_ERROR "output differs from ${EXPECTED}; see ${name}.actual")
endif()
