# The layers: no quoted include in src/ leaves its folder but through the include
# stage, and the check that says so fails on a folder that breaks the rule.
add_test(NAME layers_includes_go_through_the_stage
         COMMAND ${CMAKE_COMMAND} -DQTOD_SCAN=${CMAKE_SOURCE_DIR}/src
                 -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake)
add_test(NAME layers_include_check_fails_on_a_bad_folder
         COMMAND ${CMAKE_COMMAND} -DFIXTURE=${CMAKE_CURRENT_LIST_DIR}/bad_includes
                 -DCHECK=${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_fixture.cmake)
