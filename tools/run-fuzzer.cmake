# Runs one fuzz target for a short while (SECONDS, default 3): new inputs go to
# WORK, the seed corpus is only read. The whole corpus is replayed by its own
# test; this is a short exploration beyond it.
file(MAKE_DIRECTORY ${WORK})
if(NOT SECONDS)
  set(SECONDS 3)
endif()
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -print_final_stats=0 ${WORK} ${CORPUS}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed with ${rc}")
endif()
