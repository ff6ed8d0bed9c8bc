# The real program in a directory with its pictures and help text but no level
# file: choosing to play shows the message and goes back to the title, where
# Escape ends the program normally.
set(work ${WORK_DIR})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(GLOB data ${RUN_DIR}/*.bp? ${RUN_DIR}/QTODH.DTA)
file(COPY ${data} DESTINATION ${work})
execute_process(
  COMMAND ${QUARRYTOD} --headless --time 12:00:00
          --keys "{WAIT 9000}P{WAIT 500}B{WAIT 3000}{STATE state.json}{ESC}{WAIT 500}"
  WORKING_DIRECTORY ${work}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quarrytod ended with ${status}: ${errors}")
endif()
file(READ ${work}/state.json state)
string(REGEX MATCH "\"QuitFlag\": *-1" quit "${state}")
if(NOT quit)
  message(FATAL_ERROR "the play session did not end with QuitFlag -1: ${state}")
endif()
file(REMOVE_RECURSE ${work})
