# Fails when a quoted include crosses a layer the wrong way: the host may use the game and the
# engine, the game only the engine, the engine nothing else; the server stands apart.
# Run as: cmake -DROOT=<source folder> -P CheckIncludeLayers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

# Layer of a path inside ROOT, or empty for folders outside the layers (tests, tools ...).
function(layer_of path out)
  file(RELATIVE_PATH relative ${ROOT} ${path})
  set(layer "")
  if(relative MATCHES "^engine/")
    set(layer engine)
  elseif(relative MATCHES "^Classes/")
    set(layer game)
  elseif(relative MATCHES "^host/")
    set(layer host)
  elseif(relative MATCHES "^server/")
    set(layer server)
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

set(allowed_engine engine)
set(allowed_game engine game)
set(allowed_host engine game host)
set(allowed_server server)

set(violations "")
file(GLOB_RECURSE sources LIST_DIRECTORIES false
  ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/Classes/*.h ${ROOT}/Classes/*.cpp
  ${ROOT}/host/*.h ${ROOT}/host/*.cpp ${ROOT}/server/*.h ${ROOT}/server/*.cpp)
foreach(source ${sources})
  layer_of(${source} from)
  get_filename_component(folder ${source} DIRECTORY)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" name "${line}")
    # Where the compiler would find it: beside the file, or under a layer's include root.
    set(target "")
    foreach(candidate ${folder}/${name} ${ROOT}/${name} ${ROOT}/Classes/${name} ${ROOT}/host/${name}
                      ${ROOT}/server/${name} ${ROOT}/server/slots/${name})
      if(NOT target AND EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
        get_filename_component(target ${candidate} REALPATH)
      endif()
    endforeach()
    if(target)
      layer_of(${target} to)
      if(to AND NOT to IN_LIST allowed_${from})
        file(RELATIVE_PATH shown ${ROOT} ${source})
        list(APPEND violations "${shown} includes \"${name}\" (${to})")
      endif()
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "includes across layers (host -> game -> engine; server apart):\n  ${text}")
endif()
message(STATUS "includes keep to their layers")
