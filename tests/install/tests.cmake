# The game as a player gets it: installed into a prefix and run from there, its
# desktop entry, metadata and manual pages checked by their validators, and the
# Debian package built, listed, unpacked and run.
foreach(install_script installed_runs installed_files debian_package)
  add_test(NAME install_${install_script}
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                   -DWORK_DIR=${CMAKE_BINARY_DIR}/install-tests/${install_script}
                   -DSANITIZED=${QTOD_SANITIZE}
                   -P ${CMAKE_CURRENT_LIST_DIR}/${install_script}.cmake)
endforeach()
