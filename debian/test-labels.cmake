# The labels that a test preset of CMakePresets.json leaves out, printed
# as the one argument of ctest -LE, so that debian/rules runs the suite
# that the preset runs, in debhelper's build tree rather than the
# preset's.
#
#   cmake -DPRESET=NAME -P debian/test-labels.cmake
#
# As CMake reads presets, a preset's own labels win, then those of the
# first preset it inherits that names some, and so on up.  A filter that
# does more than leave labels out, or a preset that leaves none out, is
# refused: ctest -LE alone would not run what the preset runs.

cmake_minimum_required(VERSION 3.25)
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
file(READ ${source}/CMakePresets.json json)
string(JSON count LENGTH "${json}" testPresets)

# preset_index(NAME OUT): the index of test preset NAME.
function(preset_index name out)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON this GET "${json}" testPresets ${i} name)
    if(this STREQUAL name)
      set(${out} ${i} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "CMakePresets.json has no test preset ${name}")
endfunction()

# preset_chain(NAME OUT): NAME and the presets it inherits, in the order
# in which CMake looks for a field: the preset first, then each it
# inherits, with what that one inherits, in turn.
function(preset_chain name out)
  preset_index(${name} i)
  set(chain ${i})
  string(JSON type ERROR_VARIABLE missing TYPE "${json}" testPresets ${i} inherits)
  set(parents)
  if(type STREQUAL "STRING")
    string(JSON parents GET "${json}" testPresets ${i} inherits)
  elseif(type STREQUAL "ARRAY")
    string(JSON n LENGTH "${json}" testPresets ${i} inherits)
    math(EXPR last "${n} - 1")
    foreach(j RANGE ${last})
      string(JSON parent GET "${json}" testPresets ${i} inherits ${j})
      list(APPEND parents ${parent})
    endforeach()
  endif()
  foreach(parent IN LISTS parents)
    preset_chain(${parent} more)
    list(APPEND chain ${more})
  endforeach()
  set(${out} ${chain} PARENT_SCOPE)
endfunction()

if(NOT DEFINED PRESET)
  message(FATAL_ERROR "usage: cmake -DPRESET=NAME -P debian/test-labels.cmake")
endif()
preset_chain(${PRESET} chain)
set(labels)
foreach(i IN LISTS chain)
  string(JSON filter ERROR_VARIABLE missing GET "${json}" testPresets ${i} filter)
  if(missing)
    continue()
  endif()
  # Only {"exclude": {"label": REGEX}}.
  string(JSON kinds LENGTH "${filter}")
  string(JSON kind MEMBER "${filter}" 0)
  if(kinds EQUAL 1 AND kind STREQUAL "exclude")
    string(JSON kinds LENGTH "${filter}" exclude)
    string(JSON kind MEMBER "${filter}" exclude 0)
  endif()
  if(NOT kinds EQUAL 1 OR NOT kind STREQUAL "label")
    string(JSON name GET "${json}" testPresets ${i} name)
    message(FATAL_ERROR "test preset ${name}'s filter does more than leave labels out, "
      "which ctest -LE alone would not do: ${filter}")
  endif()
  if(NOT labels)
    string(JSON labels GET "${filter}" exclude label)
  endif()
endforeach()
if(NOT labels)
  message(FATAL_ERROR "test preset ${PRESET} leaves no label out")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${labels}")
