# Fails when a source file includes a layer it may not use. A file may include:
#   in engine:   engine
#   in platform: engine, platform
#   in game:     engine, game
#   in content:  engine, game, content
#   in app:      everything
# and when anything outside platform includes a device library's headers.
# The layer targets also link only downward, but every program links all of them and the
# include root is shared, so a wrong-way include could otherwise build.
# Run as: cmake -DSRC=<source tree>/src -P CheckLayers.cmake
set(allowed_engine "engine")
set(allowed_platform "engine|platform")
set(allowed_game "engine|game")
set(allowed_content "engine|game|content")
set(device_headers "SDL|AL/|sqlite3|imgui|GL/|EGL/")

set(faults "")
foreach(layer engine platform game content)
  file(GLOB_RECURSE files "${SRC}/${layer}/*.h" "${SRC}/${layer}/*.cpp")
  foreach(f ${files})
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(line MATCHES "#[ \t]*include[ \t]*\"([a-z]+)/")
        set(target "${CMAKE_MATCH_1}")
        if(NOT target MATCHES "^(${allowed_${layer}})$")
          string(APPEND faults "\n  ${f}: ${layer} may not include ${target}/ (${line})")
        endif()
      endif()
      if(NOT layer STREQUAL "platform" AND line MATCHES "#[ \t]*include[ \t]*<(${device_headers})")
        string(APPEND faults "\n  ${f}: only platform talks to the devices (${line})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes against the layering:${faults}")
endif()
