# Runs one fuzz target for SECONDS over CORPUS, writing what it finds into a
# fresh SCRATCH folder. Called by the fuzz tests: cmake -DFUZZER=... -P run_fuzzer.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/found ${SCRATCH}/crashes)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -dict=${DICT} -print_final_stats=1
          -artifact_prefix=${SCRATCH}/crashes/ ${SCRATCH}/found ${CORPUS}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${FUZZER} failed (${failed}); the input that did it is in ${SCRATCH}/crashes")
endif()
