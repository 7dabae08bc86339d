# Read by cpack before it writes the package: the time stamp every member of the package gets,
# through SOURCE_DATE_EPOCH, which cpack honours. One given from outside (a distribution's build)
# stands; otherwise the last commit's time, or, in a tree without its history (a release tarball),
# the date of the newest changelog entry.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(kymalo_epoch "")
  if(CPACK_KYMALO_GIT)
    execute_process(COMMAND "${CPACK_KYMALO_GIT}" -C "${CPACK_KYMALO_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE kymalo_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT kymalo_epoch MATCHES "^[0-9]+$")
    file(STRINGS "${CPACK_KYMALO_CHANGELOG}" kymalo_trailer REGEX "^ -- .*>  " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- .*>  " "" kymalo_date "${kymalo_trailer}")
    execute_process(COMMAND date -u -d "${kymalo_date}" +%s
                    OUTPUT_VARIABLE kymalo_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT kymalo_epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No time for the package's time stamps: neither the last commit's time "
                        "nor the date of the newest entry in ${CPACK_KYMALO_CHANGELOG}. "
                        "Set SOURCE_DATE_EPOCH.")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${kymalo_epoch}")
endif()
