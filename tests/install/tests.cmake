# The game as a player gets it: installed into a prefix and run from there, its
# desktop entry, metadata and manual pages checked by their validators, and the
# Debian package built, listed, unpacked and run. A test whose tool is missing is
# skipped, unless QTOD_REQUIRE_ALL_TOOLS asks for every test to run.
foreach(install_script installed_runs installed_files debian_package)
  add_test(NAME install_${install_script}
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                   -DWORK_DIR=${CMAKE_BINARY_DIR}/install-tests/${install_script}
                   -DSANITIZED=${QTOD_SANITIZE} -DREQUIRE_ALL_TOOLS=${QTOD_REQUIRE_ALL_TOOLS}
                   -P ${CMAKE_CURRENT_LIST_DIR}/${install_script}.cmake)
  set_tests_properties(install_${install_script} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED: ")
endforeach()
