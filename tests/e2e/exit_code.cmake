# Runs petpen with ARGS and checks the exit status and that stderr says something.
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${PETPEN} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL ${EXPECT})
  message(FATAL_ERROR "petpen ${ARGS}: exit ${rc}, expected ${EXPECT}\n${out}\n${err}")
endif()
if(NOT "${MATCH}" STREQUAL "" AND NOT "${out}${err}" MATCHES "${MATCH}")
  message(FATAL_ERROR "petpen ${ARGS}: output does not match '${MATCH}'\n${out}\n${err}")
endif()
