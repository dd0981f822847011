# A short headless run must exit 0 and leave a preference store with the expected schema.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${PETPEN} --headless --frames 10 --seed 1 --data-dir ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "petpen exited ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS ${WORK}/prefs.sqlite3)
  message(FATAL_ERROR "no prefs.sqlite3 in ${WORK}")
endif()
file(READ ${WORK}/prefs.sqlite3 header LIMIT 16)
if(NOT header MATCHES "^SQLite format 3")
  message(FATAL_ERROR "prefs.sqlite3 is not an SQLite database")
endif()
