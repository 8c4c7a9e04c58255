# Every configure preset that is not hidden has a workflow of its name
# that configures it, builds it and runs its tests, since CI builds and
# tests the presets through their workflows alone.  And debian/rules
# leaves out of its usual run (ctest -LE) the label that the hidden test
# preset base leaves out: it runs the suite in debhelper's build tree,
# which ctest --preset would trade for the preset's own wherever that
# exists.
#
#   cmake -DPRESETS=CMakePresets.json -DRULES=debian/rules -P presets.cmake

cmake_minimum_required(VERSION 3.25)
file(READ ${PRESETS} json)

# preset_of(KIND NAME OUT): the configure preset of the KIND preset NAME
# (buildPresets or testPresets), or "" where there is no such preset.
function(preset_of kind name out)
  set(${out} "" PARENT_SCOPE)
  string(JSON count LENGTH "${json}" ${kind})
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON this GET "${json}" ${kind} ${i} name)
    if(this STREQUAL name)
      string(JSON configure ERROR_VARIABLE none GET "${json}" ${kind} ${i} configurePreset)
      set(${out} "${configure}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# The steps of every workflow, as "TYPE:CONFIGURE-PRESET" words.
string(JSON count LENGTH "${json}" workflowPresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON workflow GET "${json}" workflowPresets ${i} name)
  string(JSON steps LENGTH "${json}" workflowPresets ${i} steps)
  math(EXPR last_step "${steps} - 1")
  set(done)
  foreach(s RANGE ${last_step})
    string(JSON type GET "${json}" workflowPresets ${i} steps ${s} type)
    string(JSON step GET "${json}" workflowPresets ${i} steps ${s} name)
    if(NOT type STREQUAL "configure")
      preset_of(${type}Presets ${step} step)
    endif()
    list(APPEND done ${type}:${step})
  endforeach()
  set(steps_of_${workflow} ${done})
endforeach()

set(checked)
string(JSON count LENGTH "${json}" configurePresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${json}" configurePresets ${i} name)
  string(JSON hidden ERROR_VARIABLE none GET "${json}" configurePresets ${i} hidden)
  if(hidden STREQUAL "ON")
    continue()
  endif()
  list(APPEND checked ${name})
  foreach(step IN ITEMS configure:${name} build:${name} test:${name})
    if(NOT step IN_LIST steps_of_${name})
      message(SEND_ERROR "${PRESETS}: the configure preset ${name} needs a workflow ${name}"
                         " that configures, builds and tests it; it lacks the step ${step}")
    endif()
  endforeach()
endforeach()
if(NOT checked)
  message(FATAL_ERROR "${PRESETS}: no configure preset found")
endif()
list(JOIN checked " " checked)
message("configure presets checked: ${checked}")

set(left_out)
string(JSON count LENGTH "${json}" testPresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${json}" testPresets ${i} name)
  if(name STREQUAL "base")
    string(JSON left_out ERROR_VARIABLE none GET "${json}" testPresets ${i} filter exclude label)
  endif()
endforeach()
file(STRINGS ${RULES} runs REGEX "^\t.*\\$\\(ctest\\) ")
set(rules_left_out)
foreach(run IN LISTS runs)
  if(run MATCHES "\\$\\(ctest\\) -LE ([^ ]+)")
    list(APPEND rules_left_out ${CMAKE_MATCH_1})
  endif()
endforeach()
if(NOT left_out OR NOT rules_left_out STREQUAL left_out)
  message(FATAL_ERROR "${RULES} should leave out of its usual run, with \"$(ctest) -LE LABEL\","
                      " the label that the test preset base of ${PRESETS} leaves out:"
                      " it leaves out \"${rules_left_out}\", the preset \"${left_out}\"")
endif()
message("the usual run of ${RULES} leaves out ${left_out}, as the test preset base does")
