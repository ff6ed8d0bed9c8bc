# The game's folder libraries, one per folder of src/, each linking only the folders
# below it:
#   machine < services < level < display < game < solver < editor < shell
#   (with program.h)
#   machine < host < shell; host < window; host, level < web
# machine is the emulated PC the game calls; host is the host's services and the
# backends that need no outside library (headless, quiet, recording, replay);
# window is the backend on SDL2 and the only code that links it; web is the page's
# backend (it asks the level reader about a board the page was given). The native
# build (CMakeLists.txt) and the fuzz harnesses (tests/fuzz) make the window, the
# browser build (web/CMakeLists.txt) the web folder; all include this file, so the
# layers are kept the same way in each. The includer sets QTOD_TOP to the top of
# the tree and, natively, finds SDL2 and libpng first.
#
# Each folder's headers are reached through a directory of its own in the build
# tree, given only to the libraries that link the folder, so an include against
# the layers fails to build; cmake/CheckIncludes.cmake (a test) holds every quoted
# include to the stage, so that no "../" gets around it. The global property
# QTOD_FOLDERS lists the folders made.

set(QTOD_INCLUDE_STAGE ${CMAKE_BINARY_DIR}/include)

# Makes src/<path> visible as <stage>/<name of path> to whoever sees the stage.
function(qtod_stage_headers stage path)
  get_filename_component(name ${path} NAME)
  file(MAKE_DIRECTORY ${QTOD_INCLUDE_STAGE}/${stage})
  file(CREATE_LINK ${QTOD_TOP}/src/${path} ${QTOD_INCLUDE_STAGE}/${stage}/${name} SYMBOLIC)
endfunction()

# qtod_folder_library(FOLDER SOURCES file.cpp... [NOT_HERE file.cpp...] [LINKS library...])
# NOT_HERE names the folder's sources that this build leaves out on purpose; any
# other source of the folder missing from SOURCES stops the configuration, so a new
# file cannot be forgotten.
function(qtod_folder_library folder)
  cmake_parse_arguments(arg "" "" "SOURCES;NOT_HERE;LINKS" ${ARGN})
  file(GLOB present RELATIVE ${QTOD_TOP}/src/${folder} CONFIGURE_DEPENDS
       ${QTOD_TOP}/src/${folder}/*.cpp)
  list(REMOVE_ITEM present ${arg_SOURCES} ${arg_NOT_HERE})
  if(present)
    message(FATAL_ERROR "src/${folder}: ${present} in no list of cmake/Folders.cmake")
  endif()
  list(TRANSFORM arg_SOURCES PREPEND ${QTOD_TOP}/src/${folder}/)
  qtod_stage_headers(${folder} ${folder})
  add_library(qtod_${folder} STATIC ${arg_SOURCES})
  target_include_directories(qtod_${folder} PUBLIC ${QTOD_INCLUDE_STAGE}/${folder})
  target_link_libraries(qtod_${folder} PUBLIC ${arg_LINKS})
  set_property(GLOBAL APPEND PROPERTY QTOD_FOLDERS ${folder})
endfunction()

qtod_folder_library(machine SOURCES
  files.cpp font.cpp keyboard.cpp number_text.cpp numbers.cpp screen.cpp
  screen_changes.cpp sound.cpp textfile.cpp timing.cpp)

set(QTOD_HOST_SOURCES
  config_file.cpp headless_backend.cpp host.cpp host_paths.cpp key_mapping.cpp pc_keys.cpp
  presenter.cpp quiet_backend.cpp recording_backend.cpp recording_file.cpp timeline.cpp
  wall_clock.cpp wav_file.cpp web_gamepad.cpp web_keys.cpp window_look.cpp)
if(EMSCRIPTEN)
  # The page makes the PNGs: WritePngFile is src/web/web_png_file.cpp's.
  qtod_folder_library(host SOURCES ${QTOD_HOST_SOURCES} NOT_HERE png_file.cpp
    LINKS qtod_machine)
else()
  qtod_folder_library(host SOURCES ${QTOD_HOST_SOURCES} png_file.cpp
    LINKS qtod_machine PNG::PNG)
  qtod_folder_library(window SOURCES
    sdl_backend.cpp sdl_input.cpp sdl_keys.cpp sdl_look.cpp sdl_screen.cpp
    LINKS qtod_host)
  target_link_libraries(qtod_window PRIVATE PkgConfig::SDL2)
endif()

qtod_folder_library(services SOURCES
  error_screen.cpp machine_services.cpp prompt.cpp
  LINKS qtod_machine)
qtod_folder_library(level SOURCES
  level_check.cpp level_file.cpp level_hint.cpp level_numbers.cpp level_reach.cpp
  LINKS qtod_services)
qtod_folder_library(display SOURCES
  pictures.cpp sprite_sheet.cpp tiles.cpp tunes.cpp
  LINKS qtod_level)
qtod_folder_library(game SOURCES
  enemies.cpp game_tick.cpp hints.cpp level_start.cpp movement.cpp options.cpp paging.cpp
  player_keys.cpp player_step.cpp session.cpp wall_walk.cpp
  LINKS qtod_display qtod_level)
# The solver searches the weights it is given on threads of their own.
find_package(Threads)
qtod_folder_library(solver SOURCES
  board_score.cpp search.cpp search_state.cpp
  LINKS qtod_game)
if(Threads_FOUND)
  target_link_libraries(qtod_solver PUBLIC Threads::Threads)
endif()
qtod_folder_library(editor SOURCES
  blocks.cpp cursor_palette.cpp editor_text.cpp erase_panel.cpp prove.cpp save_load.cpp
  session.cpp teleporters.cpp test_play.cpp
  LINKS qtod_solver)
qtod_folder_library(shell SOURCES
  command_line.cpp entry.cpp help_pages.cpp hint_search.cpp proof_recording.cpp run_directory.cpp
  startup.cpp state_dump.cpp title_menu.cpp
  LINKS qtod_editor qtod_host)
qtod_stage_headers(shell program.h)

if(EMSCRIPTEN)
  qtod_folder_library(web SOURCES
    web_backend.cpp web_level_check.cpp web_page.cpp web_panel.cpp web_png_file.cpp
    LINKS qtod_host qtod_level)
endif()

