# Starts the game with no display named anywhere and checks that it ends by itself
# with the adapter message and a failure status.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
          --unset=SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ${QUARRYTOD}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 30)
if(status EQUAL 0 OR NOT status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "quarrytod ended with '${status}' without a display: ${output}${errors}")
endif()
string(FIND "${output}" "This program requires an EGA or VGA video card/monitor arrangement."
       adapter)
string(FIND "${output}" "Quarrytod represents many months of work." closing)
if(adapter EQUAL -1 OR closing LESS adapter)
  message(FATAL_ERROR "no adapter message before the closing screen: ${output}")
endif()
