# Starts the game with no display named anywhere, and with a display named that is
# not there, in a home folder of the test's: the first line on the error output says
# that no display was found and what to do, the game then gives the adapter message
# and its closing screen and ends by itself with exit status 1.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/home)
set(unreachable "DISPLAY=:4711")
foreach(display "" "${unreachable}")
  if(display STREQUAL "")
    set(named --unset=DISPLAY)
    set(first "^quarrytod: no display found: set DISPLAY \\(X11\\) or WAYLAND_DISPLAY \\(Wayland\\)")
  else()
    set(named ${display})
    set(first "^quarrytod: no display found at DISPLAY=:4711: ")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${named} --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
            HOME=${WORK_DIR}/home XDG_CONFIG_HOME=${WORK_DIR}/home/.config
            --unset=XDG_RUNTIME_DIR SDL_AUDIODRIVER=dummy ${QUARRYTOD}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    TIMEOUT 60)
  set(run "quarrytod with '${display}'")
  if(NOT status STREQUAL "1")
    message(FATAL_ERROR "${run} ended with '${status}', not 1: ${output}${errors}")
  endif()
  if(NOT errors MATCHES "${first}[^\n]*--headless")
    message(FATAL_ERROR "${run}: the error output does not begin with the advice:\n${errors}")
  endif()
  string(FIND "${output}" "This program requires an EGA or VGA video card/monitor arrangement."
         adapter)
  string(FIND "${output}" "Quarrytod represents many months of work." closing)
  if(NOT output MATCHES "^Quarrytod - Version " OR adapter EQUAL -1 OR closing LESS adapter)
    message(FATAL_ERROR "${run}: no adapter message before the closing screen: ${output}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
