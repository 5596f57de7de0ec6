# The layers of src/: one library per folder, each seeing only what it may use.
#
#   hangar_layer(<folder> [USES <layer>...] [PRIVATE_USES <layer>...] [EXCLUDE <file>...]
#                [PROGRAM <target>])
#
# makes the library hangar_<folder> of src/<folder>/*.cpp (less the EXCLUDE
# files), or with PROGRAM the executable <target> of them. Its code finds,
# through its include path, its own folder and the folders that the layers it
# uses show: a layer shows its own folder and what
# the layers it USES show (its headers include them); PRIVATE_USES layers are
# seen by the layer's own files only. The include path is a folder of the
# build tree, layers/<folder>, holding a link to each folder the layer sees,
# and nothing else of src/, so an include the wrong way does not compile.
# A layer can only use layers before it in HANGAR_LAYER_ORDER, made before it:
# the layers have no cycle.
#
#   hangar_layer_program(<target> <folder>)
#
# lets a program's own sources (a main.cpp of the folder) see what the layer
# sees, and links the layer.

# The layers from the lowest up; each may use only those before it.
set(HANGAR_LAYER_ORDER platform sound kit shell stations autoplay session app frontend window web)
set(HANGAR_LAYER_ROOT "${CMAKE_BINARY_DIR}/layers")
set_property(GLOBAL PROPERTY HANGAR_LAYERS "")

# Points `dir` at exactly the folders of src/ in `folders`.
function(hangar_include_folder dir)
  file(MAKE_DIRECTORY "${dir}")
  file(GLOB old_links LIST_DIRECTORIES true "${dir}/*")
  foreach(link ${old_links})
    if(IS_SYMLINK "${link}")
      file(REMOVE "${link}")
    endif()
  endforeach()
  foreach(folder ${ARGN})
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}" "${dir}/${folder}" SYMBOLIC)
  endforeach()
endfunction()

function(hangar_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "PROGRAM" "USES;PRIVATE_USES;EXCLUDE")
  get_property(made GLOBAL PROPERTY HANGAR_LAYERS)
  list(FIND HANGAR_LAYER_ORDER ${folder} rank)
  if(rank EQUAL -1)
    message(FATAL_ERROR "${folder} is not one of the layers (${HANGAR_LAYER_ORDER})")
  endif()
  set(shows ${folder})
  set(sees ${folder})
  foreach(used ${LAYER_USES} ${LAYER_PRIVATE_USES})
    list(FIND HANGAR_LAYER_ORDER ${used} used_rank)
    if(used_rank EQUAL -1 OR NOT used_rank LESS rank)
      message(FATAL_ERROR "layer ${folder} uses ${used}, which is not a layer below it")
    endif()
    if(NOT used IN_LIST made)
      message(FATAL_ERROR "layer ${folder} uses ${used}, which is not made yet")
    endif()
    get_property(used_shows GLOBAL PROPERTY HANGAR_LAYER_SHOWS_${used})
    list(APPEND sees ${used_shows})
    if(used IN_LIST LAYER_USES)
      list(APPEND shows ${used_shows})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES shows)
  list(REMOVE_DUPLICATES sees)
  set_property(GLOBAL PROPERTY HANGAR_LAYER_SHOWS_${folder} ${shows})
  set_property(GLOBAL PROPERTY HANGAR_LAYER_SEES_${folder} ${sees})
  set_property(GLOBAL APPEND PROPERTY HANGAR_LAYERS ${folder})
  hangar_include_folder("${HANGAR_LAYER_ROOT}/${folder}" ${sees})

  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
  foreach(excluded ${LAYER_EXCLUDE})
    list(REMOVE_ITEM sources "${PROJECT_SOURCE_DIR}/src/${folder}/${excluded}")
  endforeach()
  list(TRANSFORM LAYER_USES PREPEND hangar_ OUTPUT_VARIABLE public_links)
  list(TRANSFORM LAYER_PRIVATE_USES PREPEND hangar_ OUTPUT_VARIABLE private_links)
  if(LAYER_PROGRAM)
    add_executable(${LAYER_PROGRAM} ${sources})
    target_include_directories(${LAYER_PROGRAM} PRIVATE "${HANGAR_LAYER_ROOT}/${folder}")
    target_link_libraries(${LAYER_PROGRAM} PRIVATE ${public_links} ${private_links})
  else()
    add_library(hangar_${folder} STATIC ${sources})
    target_include_directories(hangar_${folder} PRIVATE "${HANGAR_LAYER_ROOT}/${folder}")
    target_link_libraries(hangar_${folder} PUBLIC ${public_links} PRIVATE ${private_links})
  endif()
endfunction()

function(hangar_layer_program target folder)
  target_include_directories(${target} PRIVATE "${HANGAR_LAYER_ROOT}/${folder}")
  target_link_libraries(${target} PRIVATE hangar_${folder})
endfunction()

# The folder of links to every layer made so far, for the tests, benchmarks and
# fuzz programs, which may use any layer.
function(hangar_all_layers_folder dir)
  get_property(made GLOBAL PROPERTY HANGAR_LAYERS)
  set(folders ${made} ${ARGN})
  list(REMOVE_DUPLICATES folders)
  hangar_include_folder("${dir}" ${folders})
endfunction()

# One test per layer made (cmake/check_layer.cmake), run with the build's own
# compile command of the layer: each folder of src/ that the layer does not see
# cannot be included from it, each folder it sees is the folder of src/, and
# each of its headers compiles on its own.
function(hangar_layer_tests)
  file(GLOB all_folders LIST_DIRECTORIES true RELATIVE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/src/*")
  get_property(made GLOBAL PROPERTY HANGAR_LAYERS)
  set(work "${CMAKE_BINARY_DIR}/layer-checks")
  foreach(layer ${made})
    get_property(sees GLOBAL PROPERTY HANGAR_LAYER_SEES_${layer})
    set(unseen "")
    foreach(folder ${all_folders})
      if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/src/${folder}" AND NOT folder IN_LIST sees)
        list(APPEND unseen ${folder})
      endif()
    endforeach()
    add_test(NAME layers.${layer}
             COMMAND ${CMAKE_COMMAND} -DCOMMANDS=${CMAKE_BINARY_DIR}/compile_commands.json -DSOURCE=${PROJECT_SOURCE_DIR}/src
                     -DINCLUDE=${HANGAR_LAYER_ROOT}/${layer} -DLAYER=${layer}
                     "-DSEES=${sees}" "-DUNSEEN=${unseen}" -DWORK=${work} -P ${PROJECT_SOURCE_DIR}/cmake/check_layer.cmake)
  endforeach()
  # Files that include the wrong way do not compile: up a layer, and through a layer's private use.
  add_test(NAME layers.wrong_way
           COMMAND ${CMAKE_COMMAND} -DFIXTURE=${PROJECT_SOURCE_DIR}/tests/layers/wrong_way -DWORK=${work}/wrong_way
                   -DCOMPILER=${CMAKE_CXX_COMPILER} "-DCASES=hangar_sound:kit/tool.h;hangar_frontend:kit/tool.h"
                   -P ${PROJECT_SOURCE_DIR}/cmake/build_wrong_way.cmake)
  # A layer that uses one made after it stops the configuration.
  add_test(NAME layers.no_cycle
           COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR}/tests/layers/cycle -B ${work}/cycle)
  set_tests_properties(layers.no_cycle PROPERTIES
                       PASS_REGULAR_EXPRESSION "layer kit uses shell, which is not a layer below it")
endfunction()
