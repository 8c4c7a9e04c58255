# A stand-in for the project, as CMakeLists.txt of a scratch source tree
# that holds the project's own CMakePresets.json, so that a document's
# cmake and ctest commands run as shown, in moments, and build nothing:
# its targets, tests (each one passes at once) and install rules are
# named as the build's are, from names.cmake, which the build writes
# (tests/CMakeLists.txt).  Where the tree holds a file no-tests, it has no
# test at all, so that a command that runs tests can be seen to fail
# when it finds none.
cmake_minimum_required(VERSION 3.25)
project(bonus_calculator NONE)
include(${CMAKE_SOURCE_DIR}/cmake/build-types.cmake)
set(no_tests OFF)
if(EXISTS ${CMAKE_SOURCE_DIR}/no-tests)
  set(no_tests ON)
endif()
enable_testing()
include(${CMAKE_SOURCE_DIR}/names.cmake)
