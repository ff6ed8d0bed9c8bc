# The include check on a folder with bad includes: it must fail and name each one,
# and only those.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DQTOD_SCAN=${FIXTURE} -P ${CHECK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a folder with bad includes:\n${all}")
endif()
foreach(expected "level/reads_game.cpp: \"../game/tile_classes.h\""
                 "level/reads_game.cpp: \"/src/game/game_state.h\"" "2 quoted includes")
  string(FIND "${all}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report ${expected}:\n${all}")
  endif()
endforeach()
foreach(allowed "level/level.h" "level_state.h" "game/game_state.h" "program.h")
  string(FIND "${all}" "\"${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check reported an allowed include ${allowed}:\n${all}")
  endif()
endforeach()
