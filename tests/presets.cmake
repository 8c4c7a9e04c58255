# Every configure preset that is not hidden has a workflow of its name
# that configures it, builds it and runs its tests, since CI builds and
# tests the presets through their workflows alone.
#
#   cmake -DPRESETS=CMakePresets.json -P presets.cmake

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
