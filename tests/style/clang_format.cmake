# Fails when a C++ source is not formatted by the repository's .clang-format.
file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/engine/*.cpp ${ROOT}/engine/*.h ${ROOT}/game/*.cpp ${ROOT}/game/*.h ${ROOT}/app/*.cpp ${ROOT}/app/*.h
     ${ROOT}/tools/*.cpp ${ROOT}/tools/*.h ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h ${ROOT}/bench/*.cpp)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources} WORKING_DIRECTORY ${ROOT}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "not formatted (run clang-format -i on these):\n${err}")
endif()
