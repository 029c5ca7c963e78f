cmake_minimum_required(VERSION 3.25)
# Checks the runtime's folders against the links they declare:
#   cmake -DRUNTIME_DIR=<runtime folder> -DLAYERS=<declared links> -P check_layers.cmake
# LAYERS holds a line "folder: dep dep ..." per folder, lowest layer first (the
# build writes it as runtime-layers.txt). It fails, naming every fault, when
#  - a folder builds on one that is not below it (the folders would depend on
#    each other in a circle),
#  - a file includes a header of a runtime folder its folder does not link,
#  - a file of the runtime includes a header of the game,
#  - a folder of the runtime is in no layer.
file(STRINGS "${LAYERS}" lines)
set(faults "")
set(below "")
set(folders "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([A-Za-z0-9_]+):(.*)$")
    continue()
  endif()
  set(folder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" declared)
  separate_arguments(declared)
  list(APPEND folders ${folder})
  foreach(dep IN LISTS declared)
    if(NOT dep IN_LIST below)
      string(APPEND faults "  ${folder} builds on ${dep}, which is not below it\n")
    endif()
  endforeach()
  list(APPEND below ${folder})

  file(GLOB_RECURSE files RELATIVE "${RUNTIME_DIR}" "${RUNTIME_DIR}/${folder}/*.h" "${RUNTIME_DIR}/${folder}/*.cpp")
  list(SORT files)
  foreach(f IN LISTS files)
    file(STRINGS "${RUNTIME_DIR}/${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](runtime|game)/")
    foreach(inc IN LISTS includes)
      if(NOT inc MATCHES "[\"<]((runtime|game)/([A-Za-z0-9_]+)[^\">]*)")
        continue()
      endif()
      set(header "${CMAKE_MATCH_1}")
      set(other "${CMAKE_MATCH_3}")
      if(CMAKE_MATCH_2 STREQUAL "game")
        string(APPEND faults "  ${f} includes ${header}: the runtime knows nothing of the game\n")
      elseif(NOT other STREQUAL folder AND NOT other IN_LIST declared)
        string(APPEND faults "  ${f} includes ${header}, but ${folder} does not link ${other}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

file(GLOB entries LIST_DIRECTORIES true RELATIVE "${RUNTIME_DIR}" "${RUNTIME_DIR}/*")
list(SORT entries)
foreach(e IN LISTS entries)
  if(IS_DIRECTORY "${RUNTIME_DIR}/${e}" AND NOT e IN_LIST folders)
    string(APPEND faults "  ${e} is in no layer\n")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "The runtime's folders break their layering:\n${faults}")
endif()
message(STATUS "runtime layers: ${folders}")
