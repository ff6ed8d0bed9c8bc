# Helpers of the install tests: a fresh work folder, an install into a prefix, runs
# of an installed program with a home folder of the test's, and checks that stop
# the test with a message.

# The tools the tests run keep their caches and settings in a home of the test's.
set(ENV{HOME} ${WORK_DIR}/tools-home)
foreach(xdg CONFIG DATA CACHE STATE)
  set(ENV{XDG_${xdg}_HOME} ${WORK_DIR}/tools-home/${xdg})
endforeach()
unset(ENV{XDG_RUNTIME_DIR})

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# Finds each tool named, in found_<tool>. When one is missing the test fails, or,
# unless every tool is required, the script ends here as skipped.
macro(find_tools_or_skip)
  foreach(tool ${ARGN})
    find_program(found_${tool} ${tool} HINTS ${cmake_bin})
    if(NOT found_${tool})
      if(REQUIRE_ALL_TOOLS)
        fail("${tool} is not installed (tools/deps.sh test installs it)")
      endif()
      message(STATUS "SKIPPED: ${tool} is not installed (tools/deps.sh test installs it)")
      return()
    endif()
  endforeach()
endmacro()
get_filename_component(cmake_bin ${CMAKE_COMMAND} DIRECTORY)

function(expect_match regex text what)
  if(NOT text MATCHES "${regex}")
    fail("${what}: expected to match '${regex}', got:\n${text}")
  endif()
endfunction()

function(expect_no_match regex text what)
  if(text MATCHES "${regex}")
    fail("${what}: expected no match for '${regex}', got:\n${text}")
  endif()
endfunction()

function(expect_exists path)
  if(NOT EXISTS "${path}")
    fail("missing: ${path}")
  endif()
endfunction()

function(expect_same_file a b)
  file(READ "${a}" left HEX)
  file(READ "${b}" right HEX)
  if(NOT left STREQUAL right)
    fail("${a} differs from ${b}")
  endif()
endfunction()

function(fresh_folder path)
  file(REMOVE_RECURSE "${path}")
  file(MAKE_DIRECTORY "${path}")
endfunction()

function(install_into prefix)
  fresh_folder("${prefix}")
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    fail("cmake --install failed (${status}):\n${out}")
  endif()
endfunction()

# Runs a program headless in a folder with HOME set and XDG_DATA_HOME as given (or
# unset when empty): sets <prefix>_OUT (standard output and error) and
# <prefix>_STATUS in the caller.
function(run_game prefix program folder home xdg_data_home)
  set(environment HOME=${home})
  if(xdg_data_home STREQUAL "")
    list(PREPEND environment --unset=XDG_DATA_HOME)
  else()
    list(APPEND environment XDG_DATA_HOME=${xdg_data_home})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${program} --headless ${ARGN}
                  WORKING_DIRECTORY ${folder}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out
                  TIMEOUT 60)
  set(${prefix}_OUT "${out}" PARENT_SCOPE)
  set(${prefix}_STATUS "${status}" PARENT_SCOPE)
endfunction()

# The start-up lines, the title menu reached and left, and the closing screen.
set(STARTED_AND_LEFT
    "^Quarrytod - Version 1\\.1\n\n\nMaximum level number is 14 \\[DEFAULT\\]\nLoading shape and title screens\\.\\.\\.\\.\nQuarrytod represents many months of work\\.\n.*Until I release another game, enjoy!\n\n\n$")
set(MISSING_PICTURES
    "One or more of the OPNSCRN\\.BPx files is missing!\nOne or more of the TTLSET\\.BPx files is missing!\nOne or more of the SPRSET2\\.BPx files are missing!\n\nExiting Program\n")

# The names of the shipped data files: twelve plane files, the help file, 15 levels
# and their hints.
set(SHIPPED_FILES QTODH.DTA)
foreach(picture opnscrn ttlscrn sprsheet)
  foreach(plane 1 2 3 4)
    list(APPEND SHIPPED_FILES ${picture}.bp${plane})
  endforeach()
endforeach()
foreach(level 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14)
  list(APPEND SHIPPED_FILES TOD${level}.SCR TOD${level}.HNT)
endforeach()

# Every shipped file is in the folder, the same as in the share folder.
function(expect_shipped_files folder share)
  foreach(name ${SHIPPED_FILES})
    expect_exists("${folder}/${name}")
    expect_same_file("${folder}/${name}" "${share}/${name}")
  endforeach()
endfunction()
