# A stand-in for the project, as CMakeLists.txt of a scratch source tree
# that holds the project's own CMakePresets.json and cmake/.  A document's
# cmake and ctest commands run against it as shown, in moments, and build
# nothing.  Its targets, tests and install are named as the build's are,
# from names.txt, which the build writes (tests/CMakeLists.txt).  Each
# test passes at once.  Where the tree holds a file no-tests, it has no
# test at all, so that a command that runs tests can be seen to fail
# when it finds none.  It refuses the build types the project refuses.
cmake_minimum_required(VERSION 3.25)
project(bonus_calculator NONE)
include(${CMAKE_SOURCE_DIR}/cmake/build-types.cmake)
enable_testing()
# Each line of names.txt is a kind and a name, then a test's labels,
# apart by tabs.
file(STRINGS ${CMAKE_SOURCE_DIR}/names.txt lines)
set(n 0)
foreach(line IN LISTS lines)
  math(EXPR n "${n} + 1")
  string(REPLACE "\t" ";" fields "${line}")
  list(POP_FRONT fields kind name)
  if(kind STREQUAL "target")
    add_custom_target(${name})
  elseif(kind STREQUAL "test")
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/no-tests)
      # true(1), which starts faster than cmake -E true: a workflow runs
      # every test, and the check runs many workflows.
      add_test(NAME ${name} COMMAND true)
      set_tests_properties(${name} PROPERTIES LABELS "${fields}")
    endif()
  elseif(kind STREQUAL "file")
    # Any file will do: names.txt, named as the build's.
    cmake_path(GET name PARENT_PATH dir)
    cmake_path(GET name FILENAME file)
    if(dir STREQUAL "")
      set(dir .)
    endif()
    install(FILES names.txt DESTINATION ${dir} RENAME ${file})
  elseif(kind STREQUAL "fuzz")
    # The fuzz build's, which the check itself reads.
  else()
    message(FATAL_ERROR "names.txt:${n}: no kind of line this file knows: ${line}")
  endif()
endforeach()
