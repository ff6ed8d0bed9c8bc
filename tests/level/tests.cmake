# The level tests run the designer's checker program as well.
add_dependencies(test_level qtod_levelcheck)
target_compile_definitions(test_level PRIVATE QTOD_LEVELCHECK="$<TARGET_FILE:qtod_levelcheck>")
add_test(NAME level_no_level_files_back_to_title
         COMMAND ${CMAKE_COMMAND} -DQUARRYTOD=$<TARGET_FILE:quarrytod> -DRUN_DIR=${QTOD_RUN_DIR}
                 -DWORK_DIR=${CMAKE_BINARY_DIR}/level-no-files
                 -P ${CMAKE_CURRENT_LIST_DIR}/no_level_files.cmake)
# and the level solver, for the negative proofs.
add_dependencies(test_level qtod_levelsolve)
target_compile_definitions(test_level PRIVATE QTOD_LEVELSOLVE="$<TARGET_FILE:qtod_levelsolve>")
