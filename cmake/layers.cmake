# The layers, enforced by the compiler. Each layer above the platform gets
# include folders, searched before all others, holding one stand-in per header
# it may not include; a stand-in stops the compile with a message naming the
# rule. The platform links its third-party libraries PRIVATE, so their
# include folders never reach a layer above it in the first place.
#
#   engine core  the platform's contract headers only
#   toolkit      engine/core/engine.h only
#   game         engine/core/engine.h, the toolkit, and of the platform only
#                platform/audio/audio.h, platform/process.h and
#                platform/small_file.h
#   play         as the game, and none of the front end's headers: the
#                gameplay library lies below the screens that run it
#   launcher     no third-party library headers

set(TOLMARIC_LAYER_GUARDS ${CMAKE_BINARY_DIR}/layer_guards)

# Writes one stand-in per header into folder, under the header's own name.
function(tolmaric_write_guards folder message)
  foreach(name ${ARGN})
    set(file ${TOLMARIC_LAYER_GUARDS}/${folder}/${name})
    set(text "#error \"layer rule: ${name}: ${message}\"\n")
    if(EXISTS ${file})
      file(READ ${file} old)
      if(old STREQUAL text)
        continue()
      endif()
    endif()
    file(WRITE ${file} "${text}")
  endforeach()
endfunction()

# Headers of the libraries only the platform may include, by the names code
# would write.
set(third_party_names zlib.h zconf.h png.h pngconf.h pnglibconf.h jpeglib.h
  jerror.h jmorecfg.h jconfig.h sndfile.h sndfile.hh mpg123.h)
foreach(folder SDL2 GL EGL KHR minizip libpng16 libopenmpt vorbis ogg)
  file(GLOB headers RELATIVE /usr/include/${folder} /usr/include/${folder}/*.h)
  foreach(header ${headers})
    list(APPEND third_party_names ${folder}/${header})
    if(folder STREQUAL SDL2)
      list(APPEND third_party_names ${header})
    endif()
  endforeach()
endforeach()
tolmaric_write_guards(third_party
  "only platform/ may include the headers of the libraries it wraps" ${third_party_names})

# The platform's own headers: the contract ones at the top (plus the audio
# layer's contract), the backends' ones in the rooms below.
file(GLOB_RECURSE platform_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/platform/*.h)
set(platform_room_headers ${platform_headers})
list(FILTER platform_room_headers INCLUDE REGEX "^platform/[^/]+/")
list(REMOVE_ITEM platform_room_headers platform/audio/audio.h)
tolmaric_write_guards(platform_rooms
  "a backend's own header: above platform/ only the contract headers may be included"
  ${platform_room_headers})
tolmaric_write_guards(platform_all
  "the toolkit may not include platform headers; it sees only engine/core/engine.h"
  ${platform_headers})
set(platform_game_headers ${platform_headers})
list(REMOVE_ITEM platform_game_headers platform/audio/audio.h platform/process.h
  platform/small_file.h)
tolmaric_write_guards(platform_game
  "the game may include of platform/ only platform/audio/audio.h, platform/process.h and platform/small_file.h"
  ${platform_game_headers})

file(GLOB engine_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/engine/core/*.h)
list(REMOVE_ITEM engine_headers engine/core/engine.h)
tolmaric_write_guards(engine_internals
  "the engine's inside: above the engine core only engine/core/engine.h may be included"
  ${engine_headers})

file(GLOB frontend_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/game/frontend/*.h)
tolmaric_write_guards(frontend
  "gameplay lies below the front end: game/play may not include game/frontend headers"
  ${frontend_headers})

# Puts target in a layer: engine, toolkit, game, play or launcher. Targets that do
# not exist yet or compile nothing (interface libraries) are left alone.
function(tolmaric_layer layer)
  set(guards third_party)
  if(layer STREQUAL engine)
    list(APPEND guards platform_rooms)
  elseif(layer STREQUAL toolkit)
    list(APPEND guards platform_all engine_internals)
  elseif(layer STREQUAL game)
    list(APPEND guards platform_game engine_internals)
  elseif(layer STREQUAL play)
    list(APPEND guards platform_game engine_internals frontend)
  elseif(NOT layer STREQUAL launcher)
    message(FATAL_ERROR "unknown layer ${layer}")
  endif()
  list(TRANSFORM guards PREPEND ${TOLMARIC_LAYER_GUARDS}/)
  foreach(target ${ARGN})
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL INTERFACE_LIBRARY)
      continue()
    endif()
    target_include_directories(${target} BEFORE PRIVATE ${guards})
  endforeach()
endfunction()
