# The smoke run of one fuzz target, whose verdict belongs to the commit: it
# explores RUNS inputs beyond the seed corpus from the fixed seed SEED, in a
# WORK folder emptied first, with the address space laid out the same every
# time (the comparisons libFuzzer learns from hold addresses) and the target's
# clock standing still (fuzz/support/FuzzFixedClock.cpp), so two runs of one
# commit try the same inputs and agree. The seed corpus (CORPUS) is only
# read. An input that crashes the target is kept in WORK.artifacts. SECONDS
# (default 120) caps a run on a slow machine; a run that reaches it says so.
# Exploring from fresh seeds, for longer, is tools/explore-fuzz.sh.
file(REMOVE_RECURSE ${WORK} ${WORK}.artifacts)
file(MAKE_DIRECTORY ${WORK} ${WORK}.artifacts)
if(NOT SECONDS)
  set(SECONDS 120)
endif()
# libFuzzer counts the seed corpus's inputs among its runs.
file(GLOB seeds LIST_DIRECTORIES false ${CORPUS}/*)
list(LENGTH seeds seed_count)
math(EXPR total "${RUNS} + ${seed_count} + 1")
get_filename_component(target ${FUZZER} NAME)
message("fuzz smoke run of ${target}: seed ${SEED}, ${RUNS} inputs beyond its ${seed_count} seeds")
set(same_layout)
execute_process(COMMAND setarch -R true RESULT_VARIABLE layout_rc OUTPUT_QUIET ERROR_QUIET)
if(layout_rc EQUAL 0)
  set(same_layout setarch -R)
else()
  message(WARNING "setarch -R does not run here: addresses differ from run to run, and so may the inputs tried")
endif()
string(TIMESTAMP started "%s")
execute_process(COMMAND ${same_layout} ${FUZZER} -seed=${SEED} -runs=${total} -max_total_time=${SECONDS}
                        -reload=0 -print_final_stats=1 -artifact_prefix=${WORK}.artifacts/ ${WORK} ${CORPUS}
                RESULT_VARIABLE rc)
string(TIMESTAMP ended "%s")
math(EXPR took "${ended} - ${started}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed with ${rc} (seed ${SEED}); the input is in ${WORK}.artifacts")
endif()
if(took GREATER_EQUAL SECONDS)
  message(WARNING "the run reached its ${SECONDS} s cap before its ${RUNS} inputs: what it tried depends on this machine's speed")
endif()
