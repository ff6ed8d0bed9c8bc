# What an install puts under its prefix, and the desktop entry, the metadata and the
# manual pages passed by their validators.
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)

set(prefix ${WORK_DIR}/prefix)
install_into(${prefix})

foreach(program quarrytod qtod_levelcheck qtod_levelsolve qtod_planepng)
  expect_exists(${prefix}/bin/${program})
  execute_process(COMMAND test -x ${prefix}/bin/${program} RESULT_VARIABLE not_executable)
  if(not_executable)
    fail("${prefix}/bin/${program} is not executable")
  endif()
endforeach()
foreach(name ${SHIPPED_FILES})
  expect_exists(${prefix}/share/quarrytod/${name})
endforeach()
file(GLOB shipped RELATIVE ${prefix}/share/quarrytod ${prefix}/share/quarrytod/*)
list(LENGTH shipped count)
if(NOT count EQUAL 43)
  fail("the share folder holds ${count} files, not the 43 data files: ${shipped}")
endif()

# Each icon is a PNG of the size its folder names (the header's width and height).
foreach(size 16 32 48 64 128 256)
  set(icon ${prefix}/share/icons/hicolor/${size}x${size}/apps/quarrytod.png)
  expect_exists(${icon})
  file(READ ${icon} header HEX LIMIT 24)
  math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" side ${side})
  string(LENGTH ${side} digits)
  math(EXPR pad "8 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  expect_match("^89504e470d0a1a0a0000000d49484452${zeros}${side}${zeros}${side}$" "${header}"
               "the ${size} pixel icon's header")
endforeach()

function(validate what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    fail("${what} failed (${status}):\n${out}")
  endif()
  set(VALIDATE_OUT "${out}" PARENT_SCOPE)
endfunction()


# The game's manual page describes every option its --help lists (in the page's
# source as \-\-name, then a blank or the line's end).
execute_process(COMMAND ${prefix}/bin/quarrytod --help RESULT_VARIABLE status OUTPUT_VARIABLE help)
string(REGEX MATCHALL "\n  --[a-z][a-z-]*" listed "${help}")
list(LENGTH listed count)
if(NOT status EQUAL 0 OR count LESS 10)
  fail("quarrytod --help ended with ${status} and listed ${count} options:\n${help}")
endif()
file(READ ${prefix}/share/man/man6/quarrytod.6 page)
foreach(option ${listed})
  string(STRIP "${option}" option)
  string(REPLACE "-" "\\-" roff "${option}")
  string(FIND "${page}" "${roff} " spaced)
  string(FIND "${page}" "${roff}\n" ending)
  if(spaced EQUAL -1 AND ending EQUAL -1)
    fail("quarrytod --help lists ${option}, and its manual page does not describe it")
  endif()
endforeach()

# The metadata: the licences, the developer, both kinds of controls, the content
# rating, and screenshots made by the game's own tools (tools/make_screenshots.sh),
# kept in docs/screenshots.
set(metainfo ${prefix}/share/metainfo/org.quarrytod.quarrytod.metainfo.xml)
expect_exists(${metainfo})
file(READ ${metainfo} metadata)
foreach(element "<project_license>MIT</project_license>" "<metadata_license>"
        "<developer_name>The Quarrytod developers</developer_name>"
        "<control>keyboard</control>" "<control>gamepad</control>"
        "<content_rating type=\"oars-1.1\">")
  string(FIND "${metadata}" "${element}" at)
  if(at EQUAL -1)
    fail("the metadata lacks ${element}")
  endif()
endforeach()
string(REGEX MATCHALL "/screenshots/[a-z]+\\.png</image>" shots "${metadata}")
if(NOT shots)
  fail("the metadata shows no screenshot")
endif()
foreach(shot ${shots})
  string(REGEX REPLACE "^/screenshots/([a-z]+\\.png).*" "\\1" name "${shot}")
  expect_exists(${SOURCE_DIR}/docs/screenshots/${name})
endforeach()

# The validators' checks (the files above are checked without them).
find_tools_or_skip(desktop-file-validate appstreamcli groff man)
set(desktop ${prefix}/share/applications/quarrytod.desktop)
expect_exists(${desktop})
file(READ ${desktop} entry)
expect_match("\nExec=${prefix}/bin/quarrytod\n" "${entry}" "the desktop entry's program")
validate("desktop-file-validate" ${found_desktop-file-validate} ${desktop})
expect_no_match("." "${VALIDATE_OUT}" "desktop-file-validate's remarks")

file(GLOB metainfo ${prefix}/share/metainfo/*.metainfo.xml)
if(NOT metainfo)
  fail("no metadata under ${prefix}/share/metainfo")
endif()
validate("appstreamcli validate" ${found_appstreamcli} validate --no-net --pedantic ${metainfo})
expect_no_match("\n[EWIP]: " "${VALIDATE_OUT}" "appstreamcli's remarks")
file(READ ${metainfo} metadata)
expect_match("<launchable type=\"desktop-id\">quarrytod\\.desktop</launchable>" "${metadata}"
             "the metadata's desktop entry")

# Every manual page formats without a warning; the game's own says what the game is,
# its options, its keys and its files.
foreach(page quarrytod qtod_levelcheck qtod_levelsolve qtod_planepng)
  set(source ${prefix}/share/man/man6/${page}.6)
  expect_exists(${source})
  validate("groff on ${page}.6" ${found_groff} -man -ww -z ${source})
  expect_no_match("." "${VALIDATE_OUT}" "groff's warnings on ${page}.6")
  validate("man -l ${page}.6" ${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=C.UTF-8
           ${found_man} --warnings -l ${source})
  set(formatted_${page} "${VALIDATE_OUT}")
endforeach()
foreach(section NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES)
  expect_match("\n${section}\n" "${formatted_quarrytod}" "the manual page's ${section}")
endforeach()
foreach(text "/Lnn" "--data" "XDG_DATA_HOME" "TOD00.SCR" "Esc")
  string(FIND "${formatted_quarrytod}" "${text}" at)
  if(at LESS 0)
    fail("the manual page does not mention ${text}:\n${formatted_quarrytod}")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
