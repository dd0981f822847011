# One smoke run of a fuzz target: every seed and past crash once, then a few seconds of mutation.
# -DFUZZER=path -DSECONDS=n -DDIRS=corpus;seeds[;regressions]
list(GET DIRS 0 corpus)
file(MAKE_DIRECTORY ${corpus})
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 ${DIRS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" runs "${err}")
message("${runs}")
if(NOT rc EQUAL 0)
  string(LENGTH "${err}" n)
  if(n GREATER 6000)
    math(EXPR from "${n} - 6000")
    string(SUBSTRING "${err}" ${from} 6000 err)
  endif()
  message(FATAL_ERROR "fuzz target failed (${rc}):\n${err}")
endif()
