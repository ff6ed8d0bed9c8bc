# The distribution's hardening flags (stack protector, fortified functions, a
# read-only relocation table bound at start), as Debian's packages are built with
# them: taken from dpkg-buildflags when it is there, for every optimised build that
# is not a sanitizer build. Only the hardening flags are taken; the build type keeps
# its own optimisation and debug settings.
option(QTOD_DISTRIBUTION_FLAGS "Build with the distribution's hardening flags (dpkg-buildflags)" ON)
find_program(QTOD_DPKG_BUILDFLAGS dpkg-buildflags)
if(QTOD_DISTRIBUTION_FLAGS AND QTOD_DPKG_BUILDFLAGS AND NOT QTOD_SANITIZE
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(hardening "^(-fstack-protector|-fstack-clash-protection|-fcf-protection|-D_FORTIFY_SOURCE|-Wformat|-Werror=format-security|-Wl,-z,)")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${QTOD_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      continue()
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags INCLUDE REGEX "${hardening}")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
endif()
