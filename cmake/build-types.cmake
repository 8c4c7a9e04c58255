# The build types this project knows.  A misspelt type would otherwise
# configure, and build a program without optimization, in silence.
# CMake's own four are known, and None, which debhelper passes so that
# only the distribution's flags apply.  An empty type stands for Release
# (CMakeLists.txt).  CMake reads a type in any case, and so does this
# check.  A generator of several configurations ignores the type.  The
# stand-in project of the documents' commands includes this file too
# (tests/commands-stand-in.cmake), so that a document's command with an
# unknown type fails there.
block()
  set(types Debug Release RelWithDebInfo MinSizeRel None)
  string(TOUPPER "${types}" known)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
  if(NOT CMAKE_CONFIGURATION_TYPES AND NOT type STREQUAL ""
     AND NOT type IN_LIST known)
    list(JOIN types " " types)
    message(FATAL_ERROR "CMAKE_BUILD_TYPE is \"${CMAKE_BUILD_TYPE}\", "
      "which this project does not know.  Give one of ${types}, "
      "or leave it empty for Release.")
  endif()
endblock()
