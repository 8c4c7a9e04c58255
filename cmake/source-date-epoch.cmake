# Run by cpack before each generator.  Archive entries take their times
# from SOURCE_DATE_EPOCH; where it is not set, the time of the last commit
# stands in for it, and outside a git clone the time CMakeLists.txt was
# last changed, which in an unpacked source release is that commit's too.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND git -C "${CPACK_BONUS_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    file(TIMESTAMP "${CPACK_BONUS_SOURCE_DIR}/CMakeLists.txt" epoch "%s" UTC)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()

# A ZIP entry holds its time as local time: pack in UTC, so that the time
# zone of whoever packs changes no byte.
set(ENV{TZ} UTC)
