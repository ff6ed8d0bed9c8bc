# The installed program, run from folders without game data and a home folder of
# the test's: the player's own folder is made from the share folder, the editor
# saves there, a later start keeps what the player changed, and --data or a
# current folder with game data name the run directory instead.
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)

set(prefix ${WORK_DIR}/prefix)
set(game ${prefix}/bin/quarrytod)
set(share ${prefix}/share/quarrytod)
set(empty ${WORK_DIR}/empty)
set(home ${WORK_DIR}/home)
set(player ${home}/.local/share/quarrytod)
install_into(${prefix})
fresh_folder(${empty})
fresh_folder(${home})

# The first start: the title menu is reached and left, the player's folder is made
# with every shipped file, and nothing is written to the current folder.
run_game(first ${game} ${empty} ${home} "" --keys "{WAIT 9000}{ESC}")
if(NOT first_STATUS EQUAL 0)
  fail("the first start ended with ${first_STATUS}:\n${first_OUT}")
endif()
expect_match("${STARTED_AND_LEFT}" "${first_OUT}" "first start")
expect_no_match("missing|unforseen|quarrytod:" "${first_OUT}" "first start")
expect_shipped_files(${player} ${share})
file(GLOB left_in_empty ${empty}/*)
if(left_in_empty)
  fail("the start wrote into the current folder: ${left_in_empty}")
endif()

# The editor saves into the player's folder: level 01 saved over with an empty
# board. A shot named in the timeline and the state dump named by an option land in
# the folder the program started in.
set(save "{WAIT 9000}U{WAIT 20}D{WAIT 20}S{WAIT 20}3{WAIT 20}{ENTER}{WAIT 20}Y{WAIT 20}Y")
run_game(edit ${game} ${empty} ${home} ""
         --state-at-exit end.json --keys "${save}{WAIT 20}{SHOT saved.png}E{WAIT 20}Y{WAIT 20}{ESC}")
if(NOT edit_STATUS EQUAL 0)
  fail("the editor run ended with ${edit_STATUS}:\n${edit_OUT}")
endif()
# (Compared as bytes: a text read would drop the carriage returns.)
file(READ ${player}/TOD01.SCR saved HEX)
string(REPEAT "." 40 dots)
string(REPEAT "\"${dots}\"\r\n" 40 empty_rows)
string(REPEAT "0,0\r\n" 20 no_teleporters)
string(HEX "${empty_rows}${no_teleporters}0\r\n" empty_board)
if(NOT saved STREQUAL empty_board)
  fail("the level saved from the editor is not the empty board: ${saved}")
endif()
file(READ ${share}/TOD01.SCR shipped HEX)
if(shipped STREQUAL saved)
  fail("the save changed the shipped level instead of the player's")
endif()
expect_exists(${empty}/saved.png)
expect_exists(${empty}/end.json)
if(EXISTS ${empty}/TOD01.SCR OR EXISTS ${player}/saved.png OR EXISTS ${player}/end.json)
  fail("a file went to the wrong folder")
endif()

# A second start keeps the changed level, puts back a picture file the folder lost,
# and leaves a level the player removed removed.
file(REMOVE ${player}/sprsheet.bp2 ${player}/TOD07.SCR)
file(WRITE ${player}/tod03.scr "the player's own level 03")
file(REMOVE ${player}/TOD03.SCR)
run_game(second ${game} ${empty} ${home} "" --keys "{WAIT 9000}{ESC}")
expect_match("${STARTED_AND_LEFT}" "${second_OUT}" "second start")
file(READ ${player}/TOD01.SCR kept HEX)
if(NOT kept STREQUAL saved)
  fail("the second start did not keep the player's level 01")
endif()
expect_same_file(${player}/sprsheet.bp2 ${share}/sprsheet.bp2)
file(READ ${player}/tod03.scr own)
if(NOT own STREQUAL "the player's own level 03")
  fail("the player's tod03.scr was changed")
endif()
if(EXISTS ${player}/TOD07.SCR OR EXISTS ${player}/TOD03.SCR)
  fail("the second start copied a level over the player's choice")
endif()

# XDG_DATA_HOME names the data home.
set(xdg ${WORK_DIR}/xdg)
fresh_folder(${xdg})
run_game(xdg_run ${game} ${empty} ${home} ${xdg} --keys "{WAIT 9000}{ESC}")
expect_match("${STARTED_AND_LEFT}" "${xdg_run_OUT}" "start with XDG_DATA_HOME")
expect_shipped_files(${xdg}/quarrytod ${share})

# --data names the run directory outright: a folder without pictures gives the
# missing-picture messages, and no player's folder is made.
set(bare ${WORK_DIR}/bare)
set(other_home ${WORK_DIR}/other-home)
fresh_folder(${bare})
file(COPY ${share}/QTODH.DTA DESTINATION ${bare})
run_game(data ${game} ${empty} ${other_home} "" --data ${bare} --keys "{ESC}")
expect_match("Loading shape and title screens\\.\\.\\.\\.\n${MISSING_PICTURES}Quarrytod represents"
             "${data_OUT}" "--data with a folder lacking pictures")
if(EXISTS ${other_home})
  fail("--data made a player's folder")
endif()
run_game(no_data ${game} ${empty} ${other_home} "" --data ${WORK_DIR}/nowhere --keys "{ESC}")
if(NOT no_data_STATUS EQUAL 2)
  fail("--data with a folder that is not there ended with ${no_data_STATUS}")
endif()
expect_match("^quarrytod: cannot use the folder .*nowhere" "${no_data_OUT}" "--data nowhere")

# A current folder holding a game data file is the run directory as it always was,
# also for the installed program: here one level file and no pictures.
set(mine ${WORK_DIR}/mine)
fresh_folder(${mine})
file(WRITE ${mine}/tod05.scr "x")
run_game(here ${game} ${mine} ${other_home} "" --keys "{ESC}")
expect_match("${MISSING_PICTURES}" "${here_OUT}" "a current folder with a level file")
if(EXISTS ${other_home})
  fail("a current folder with game data still made a player's folder")
endif()

# A player's folder that cannot be made (a file or a dangling link in its place, or
# no home at all: a relative HOME is none): the game says it runs from the share
# folder, where levels cannot be saved, and so it is, also for root. The editor's
# save of level 01 fails and the shipped level stays as it was.
file(READ ${share}/TOD01.SCR shipped_before HEX)
set(blocked ${WORK_DIR}/blocked)
foreach(blocker file link relative)
  fresh_folder(${blocked})
  file(MAKE_DIRECTORY ${blocked}/.local/share)
  set(blocked_home ${blocked})
  if(blocker STREQUAL "file")
    file(WRITE ${blocked}/.local/share/quarrytod "not a folder")
  elseif(blocker STREQUAL "link")
    file(CREATE_LINK ${WORK_DIR}/nowhere ${blocked}/.local/share/quarrytod SYMBOLIC)
  else()
    set(blocked_home "relative/home")
  endif()
  run_game(blocked_${blocker} ${game} ${blocked} ${blocked_home} ""
           --keys "${save}{WAIT 20}E{WAIT 20}Y{WAIT 20}{ESC}")
  if(NOT blocked_${blocker}_STATUS EQUAL 0)
    fail("the run with a ${blocker} for a home ended with ${blocked_${blocker}_STATUS}")
  endif()
  expect_match("quarrytod: .*the game runs from ${share}, where levels cannot be saved\n"
               "${blocked_${blocker}_OUT}" "a ${blocker} for the player's folder")
  file(READ ${share}/TOD01.SCR shipped_after HEX)
  if(NOT shipped_after STREQUAL shipped_before)
    fail("with a ${blocker} for the player's folder the editor saved into ${share}")
  endif()
  file(GLOB left_in_share ${share}/.*)
  if(left_in_share)
    fail("a save left files in the share folder: ${left_in_share}")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
