# Run by the layers.<layer> tests (cmake/layers.cmake), with the build's own
# compile command of a file of the layer (from COMMANDS, compile_commands.json):
#
#  - the layer is compiled with its include folder INCLUDE, which links each
#    folder in SEES to SOURCE/<folder>;
#  - no file of the layer includes by a path that climbs out of its folder
#    ("../") or starts at the root, which no include folder could stop;
#  - each header of the layer compiles on its own with the layer's command, so
#    no header reaches a layer above, not even one that no file of its own
#    layer includes (a layer above would compile it);
#  - a header of each folder in UNSEEN cannot be included: an include the wrong
#    way fails to compile.

cmake_minimum_required(VERSION 3.20)

# The compile command of one of the layer's files, as a list of arguments less
# its source and output; the folder it runs in.
file(READ "${COMMANDS}" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(command "")
foreach(entry RANGE ${last})
  string(JSON file GET "${commands}" ${entry} file)
  cmake_path(GET file PARENT_PATH folder)
  if(folder STREQUAL "${SOURCE}/${LAYER}")
    string(JSON command GET "${commands}" ${entry} command)
    string(JSON directory GET "${commands}" ${entry} directory)
    break()
  endif()
endforeach()
if(command STREQUAL "")
  message(FATAL_ERROR "${LAYER}: no file of ${SOURCE}/${LAYER} in ${COMMANDS}")
endif()
separate_arguments(arguments UNIX_COMMAND "${command}")
set(compile "")
set(skip_next FALSE)
foreach(argument ${arguments})
  if(skip_next)
    set(skip_next FALSE)
  elseif(argument STREQUAL "-o" OR argument STREQUAL "-c")
    set(skip_next TRUE)
  else()
    list(APPEND compile "${argument}")
  endif()
endforeach()
if(NOT "-I${INCLUDE}" IN_LIST compile)
  message(FATAL_ERROR "${LAYER} is not compiled with its include folder ${INCLUDE}: ${command}")
endif()

foreach(folder ${SEES})
  file(REAL_PATH "${INCLUDE}/${folder}" linked)
  file(REAL_PATH "${SOURCE}/${folder}" wanted)
  if(NOT linked STREQUAL wanted)
    message(FATAL_ERROR "${LAYER}: ${folder} is not ${SOURCE}/${folder} on the include path")
  endif()
endforeach()

file(GLOB files "${SOURCE}/${LAYER}/*")
foreach(file ${files})
  file(STRINGS "${file}" climbing REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\.|/)")
  if(climbing)
    message(FATAL_ERROR "${file} includes past the include path: ${climbing}")
  endif()
endforeach()

# Preprocesses `#include "<header>"` with `flags`: the result and the errors.
file(MAKE_DIRECTORY "${WORK}")
function(include_probe header flags result_var errors_var)
  string(MAKE_C_IDENTIFIER "${LAYER}-includes-${header}" name)
  set(probe "${WORK}/${name}.cpp")
  file(WRITE "${probe}" "#include \"${header}\"\n")
  execute_process(COMMAND ${flags} -E "${probe}" -o /dev/null WORKING_DIRECTORY "${directory}"
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  set(${result_var} "${result}" PARENT_SCOPE)
  set(${errors_var} "${errors}" PARENT_SCOPE)
endfunction()

file(GLOB own_headers RELATIVE "${SOURCE}" "${SOURCE}/${LAYER}/*.h")
foreach(header ${own_headers})
  include_probe("${header}" "${compile}" result errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${header} does not compile on its own in ${LAYER}:\n${errors}")
  endif()
endforeach()
list(LENGTH own_headers own_count)
message(STATUS "${LAYER}: ${own_count} headers compile on their own")

foreach(folder ${UNSEEN})
  file(GLOB headers RELATIVE "${SOURCE}" "${SOURCE}/${folder}/*.h")
  if(NOT headers)
    continue()
  endif()
  list(GET headers 0 header)
  include_probe("${header}" "${compile}" result errors)
  if(result EQUAL 0)
    message(FATAL_ERROR "${LAYER} can include ${header}, a header of a layer it may not use")
  endif()
  if(NOT errors MATCHES "${header}'?:? (No such file|file not found)")
    message(FATAL_ERROR "${LAYER}: including ${header} failed for another reason:\n${errors}")
  endif()
  message(STATUS "${LAYER} cannot include ${header}")
endforeach()
