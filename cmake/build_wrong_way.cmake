# Run by the layers.wrong_way test: builds the layers of tests/layers/wrong_way
# in WORK; each library there includes a header of a layer it may not use
# (`library:header`, in CASES) and must fail to compile, naming that header.
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${FIXTURE}" -B "${WORK}" -DCMAKE_CXX_COMPILER=${COMPILER}
                RESULT_VARIABLE configured OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the layers do not configure:\n${errors}")
endif()
foreach(case ${CASES})
  string(REPLACE ":" ";" case "${case}")
  list(GET case 0 library)
  list(GET case 1 header)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}" --target ${library}
                  RESULT_VARIABLE built OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(built EQUAL 0)
    message(FATAL_ERROR "${library} compiles although it includes ${header}")
  endif()
  if(NOT "${output}${errors}" MATCHES "${header}'?:? (No such file|file not found)")
    message(FATAL_ERROR "${library} failed for another reason than ${header}:\n${output}${errors}")
  endif()
  message(STATUS "${library} does not compile: ${header} is not on its include path")
endforeach()
