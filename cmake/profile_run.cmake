# The training run of a profiled release: the batch over each input. Exit
# status 1 says some lines were in error, which the mix has on purpose.
foreach(input IN LISTS INPUTS)
  execute_process(COMMAND ${PROGRAM} --batch INPUT_FILE ${input} OUTPUT_QUIET
                  RESULT_VARIABLE status)
  if(NOT status MATCHES "^[01]$")
    message(FATAL_ERROR "${PROGRAM} --batch < ${input} ended with ${status}")
  endif()
endforeach()
