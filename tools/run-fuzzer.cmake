# Runs one fuzz target for a short while (SECONDS, default 3): new inputs go to
# WORK, the seed corpus is only read. The whole corpus is replayed by its own
# test; this is a short exploration beyond it. An input that crashes the target
# is kept in WORK.artifacts (the working folder is a scratch one).
file(MAKE_DIRECTORY ${WORK} ${WORK}.artifacts)
if(NOT SECONDS)
  set(SECONDS 3)
endif()
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -print_final_stats=0 -artifact_prefix=${WORK}.artifacts/
                        ${WORK} ${CORPUS}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed with ${rc}")
endif()
