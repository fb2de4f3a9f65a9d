# Run at every build (cmake -P): the version the game and its package carry, from the
# project version and where the checkout stands in git. A release tag vX.Y.Z on the
# built commit gives "X.Y.Z"; otherwise "<project version>+git<commits>.g<hash>", with
# ".dirty" for uncommitted changes. Files are rewritten only when the text changes,
# so an unchanged checkout rebuilds nothing.
#   -DSOURCE_DIR= -DPROJECT_VERSION= -DOUT_CPP= -DOUT_TXT=
# OUT_TXT holds three lines: the version, the commit date (YYYY-MM-DD), its Unix time.
set(version "${PROJECT_VERSION}")
set(epoch "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" describe --tags --exact-match --match "v[0-9]*" HEAD
                  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE tag RESULT_VARIABLE tagged
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-list --count HEAD
                  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE count RESULT_VARIABLE failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND "${GIT_EXECUTABLE}" describe --always --abbrev=7 --dirty=.dirty --exclude "*"
                  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE hash
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE epoch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(tagged EQUAL 0 AND NOT hash MATCHES "dirty$")
    string(REGEX REPLACE "^v" "" version "${tag}")
  elseif(failed EQUAL 0 AND hash)
    set(version "${PROJECT_VERSION}+git${count}.g${hash}")
  endif()
endif()
# Dates are the commit's, so one commit builds the same files on any day.
if(NOT epoch MATCHES "^[0-9]+$")
  string(TIMESTAMP epoch "%s" UTC)
endif()
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
string(TIMESTAMP date "%Y-%m-%d" UTC)

file(CONFIGURE OUTPUT "${OUT_CPP}" CONTENT [[
// Written by cmake/BuildVersion.cmake at build time.
#include "app/BuildVersion.h"

namespace app {
const char* BuildVersion() { return "@version@"; }
}  // namespace app
]] @ONLY)
file(CONFIGURE OUTPUT "${OUT_TXT}" CONTENT "${version}\n${date}\n${epoch}\n")
