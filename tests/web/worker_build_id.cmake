# The service worker's cache name follows the page's files: the same files give the
# same build id, a changed file another, and the worker lists every file it keeps.
#   cmake -DSTAMP=web/stamp_worker.cmake -DTEMPLATE=web/service-worker.js.in -DWORK=dir -P ...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/page)

function(build_id out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DDIR=${WORK}/page -DNAMES=index.html,game.wasm
                          -DTEMPLATE=${TEMPLATE} -DOUT=${WORK}/worker.js -P ${STAMP}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the worker could not be written")
  endif()
  file(READ ${WORK}/worker.js worker)
  if(NOT worker MATCHES "const CACHE = 'quarrytod-([0-9a-f]+)'")
    message(FATAL_ERROR "no cache name in the worker:\n${worker}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  foreach(name index.html game.wasm)
    if(NOT worker MATCHES "'${name}',")
      message(FATAL_ERROR "the worker does not keep ${name}")
    endif()
  endforeach()
endfunction()

file(WRITE ${WORK}/page/index.html "<p>one</p>")
file(WRITE ${WORK}/page/game.wasm "first build")
build_id(first)
build_id(again)
file(WRITE ${WORK}/page/game.wasm "second build")
build_id(second)
if(NOT first STREQUAL again)
  message(FATAL_ERROR "the same files gave two build ids: ${first} and ${again}")
endif()
if(first STREQUAL second)
  message(FATAL_ERROR "a new build kept the old build id ${first}")
endif()
message(STATUS "build ids ${first} and ${second}")
