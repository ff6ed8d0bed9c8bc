# Fails when a quoted include in a folder of the source tree leaves that folder by a
# path of its own ("../game/tile_classes.h", "/home/me/src/game/tile_classes.h")
# instead of through the include stage ("game/tile_classes.h"), which the build
# gives only to the folders that may use it. Run as
#   cmake -DQTOD_SCAN=<the src folder> -P CheckIncludes.cmake
# The files at the top of the tree (the program's entry and its whole state) stand
# above every folder and are not looked at.
if(NOT IS_DIRECTORY "${QTOD_SCAN}")
  message(FATAL_ERROR "QTOD_SCAN must name the folder to look through")
endif()
get_filename_component(QTOD_SCAN ${QTOD_SCAN} ABSOLUTE)

file(GLOB_RECURSE sources RELATIVE ${QTOD_SCAN} ${QTOD_SCAN}/*.cpp ${QTOD_SCAN}/*.h)
list(FILTER sources INCLUDE REGEX "/")
list(SORT sources)
set(leaving "")
foreach(source ${sources})
  file(STRINGS ${QTOD_SCAN}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" path "${line}")
    if(path MATCHES "^/" OR path MATCHES "(^|/)\\.\\.(/|$)" OR path MATCHES "\\\\")
      list(APPEND leaving "${source}: \"${path}\"")
    endif()
  endforeach()
endforeach()

list(LENGTH leaving count)
if(count GREATER 0)
  list(JOIN leaving "\n  " shown)
  message(FATAL_ERROR "${count} quoted includes leave their folder other than through the "
                      "include stage (write \"folder/file.h\"):\n  ${shown}")
endif()
list(LENGTH sources files)
message(STATUS "${files} files: every quoted include stays in its folder or goes through the stage")
