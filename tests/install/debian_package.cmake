# The Debian package: built with CPack from the build, its files listed in the
# Debian games layout with the libraries it needs as dependencies, unpacked into a
# folder and run headless from there, and checked by lintian.
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)

find_tools_or_skip(cpack dpkg dpkg-deb dpkg-shlibdeps lintian)

fresh_folder(${WORK_DIR})
execute_process(COMMAND ${found_cpack} -G DEB -B ${WORK_DIR}/out
                WORKING_DIRECTORY ${BUILD_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  fail("cpack -G DEB failed (${status}):\n${out}")
endif()
execute_process(COMMAND ${found_dpkg} --print-architecture OUTPUT_VARIABLE arch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb ${WORK_DIR}/out/quarrytod_1.1_${arch}.deb)
expect_exists(${deb})

# The files, as dpkg-deb lists them.
execute_process(COMMAND ${found_dpkg-deb} -c ${deb} OUTPUT_VARIABLE listing)
set(expected)
foreach(program quarrytod qtod_levelcheck qtod_levelsolve qtod_planepng)
  list(APPEND expected "-rwxr-xr-x root/root [^\n]* \\./usr/games/${program}\n"
       "\\./usr/share/man/man6/${program}\\.6\\.gz\n")
endforeach()
foreach(name ${SHIPPED_FILES})
  list(APPEND expected "-rw-r--r-- root/root [^\n]* \\./usr/share/games/quarrytod/${name}\n")
endforeach()
foreach(size 16 32 48 64 128 256)
  list(APPEND expected "\\./usr/share/icons/hicolor/${size}x${size}/apps/quarrytod\\.png\n")
endforeach()
list(APPEND expected "\\./usr/share/applications/quarrytod\\.desktop\n"
     "\\./usr/share/metainfo/org\\.quarrytod\\.quarrytod\\.metainfo\\.xml\n"
     "\\./usr/share/doc/quarrytod/copyright\n" "\\./usr/share/doc/quarrytod/changelog\\.gz\n")
foreach(line ${expected})
  expect_match("${line}" "${listing}" "dpkg-deb -c")
endforeach()
expect_no_match("\\./usr/bin/|\\./usr/share/quarrytod/|\\.6\n" "${listing}" "dpkg-deb -c")

# The dependencies dpkg-shlibdeps found: the window's and the pictures' libraries.
execute_process(COMMAND ${found_dpkg-deb} -f ${deb} Package Version Section Depends
                OUTPUT_VARIABLE fields)
expect_match("Package: quarrytod\nVersion: 1\\.1\nSection: games\nDepends: [^\n]*libc6"
             "${fields}" "the package's fields")
expect_match("Depends: [^\n]*libsdl2-[^\n]*\n" "${fields}" "the package's dependencies")
expect_match("Depends: [^\n]*libpng[^\n]*\n" "${fields}" "the package's dependencies")

# Unpacked anywhere, the program finds its data beside it and makes the player's
# folder in the home given.
set(root ${WORK_DIR}/root)
set(empty ${WORK_DIR}/empty)
set(home ${WORK_DIR}/home)
fresh_folder(${empty})
execute_process(COMMAND ${found_dpkg-deb} -x ${deb} ${root} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("dpkg-deb -x failed")
endif()
file(READ ${root}/usr/share/applications/quarrytod.desktop entry)
expect_match("\nExec=/usr/games/quarrytod\n" "${entry}" "the package's desktop entry")
run_game(unpacked ${root}/usr/games/quarrytod ${empty} ${home} "" --keys "{WAIT 9000}{ESC}")
if(NOT unpacked_STATUS EQUAL 0)
  fail("the unpacked program ended with ${unpacked_STATUS}:\n${unpacked_OUT}")
endif()
expect_match("${STARTED_AND_LEFT}" "${unpacked_OUT}" "the unpacked program")
expect_no_match("missing|quarrytod:" "${unpacked_OUT}" "the unpacked program")
expect_shipped_files(${home}/.local/share/quarrytod ${root}/usr/share/games/quarrytod)

# lintian finds no error. A sanitizer build's package carries the sanitizers'
# libraries and unusual code, which is not what is shipped; its check is skipped.
if(NOT SANITIZED)
  execute_process(COMMAND ${found_lintian} --info --fail-on error ${deb}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR out MATCHES "(^|\n)E: ")
    fail("lintian found errors (${status}):\n${out}${errors}")
  endif()
  # Nor any remark at all: the programs are built with the distribution's hardening
  # flags and stripped of the compiler's notes.
  expect_no_match("(^|\n)[EWI]: " "${out}" "lintian's remarks")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
