# Run at every build (cmake -P): the version the game and its package carry, from git's
# description of the checkout. The nearest release tag vX.Y.Z gives "X.Y.Z" on the tagged
# commit and "X.Y.Z+git<commits since>.g<hash>" after it; with no release tag yet, the
# project version stands in with the commits counted from the start. Uncommitted changes
# add ".dirty". So every build sorts after the release it grew from. Files are rewritten
# only when the text changes, so an unchanged checkout rebuilds nothing.
#   -DSOURCE_DIR= -DPROJECT_VERSION= -DOUT_CPP= -DOUT_TXT=
# OUT_TXT holds three lines: the version, the commit date (YYYY-MM-DD), its Unix time.
set(version "${PROJECT_VERSION}")
set(epoch "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" describe --tags --long --match "v[0-9]*" --abbrev=7 --dirty=.dirty
                  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE described RESULT_VARIABLE untagged
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND "${GIT_EXECUTABLE}" describe --always --abbrev=7 --dirty=.dirty --exclude "*"
                  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE hash
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-list --count HEAD
                  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE count
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE epoch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT untagged AND described MATCHES "^v([0-9][0-9A-Za-z.~]*)-([0-9]+)-g([0-9a-f]+)(\\.dirty)?$")
    set(version "${CMAKE_MATCH_1}")
    if(NOT CMAKE_MATCH_2 EQUAL 0 OR CMAKE_MATCH_4)
      set(version "${version}+git${CMAKE_MATCH_2}.g${CMAKE_MATCH_3}${CMAKE_MATCH_4}")
    endif()
  elseif(hash AND count MATCHES "^[0-9]+$")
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
