# Run by CPack before it makes the package from the staged files: the programs lose
# the compiler's notes too (.comment, .note), as Debian's own packages are stripped.
file(GLOB programs ${CPACK_TEMPORARY_DIRECTORY}/usr/games/*)
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_QTOD_STRIP} --remove-section=.comment --remove-section=.note
                          ${program} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot strip ${program}")
  endif()
endforeach()
