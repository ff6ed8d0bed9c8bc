# The real program without any display: it must give the adapter message and end
# with a failure status by itself, not wait in a window nobody can see, and tell
# the player first what to set.
add_test(NAME window_no_display_gives_the_adapter_message
         COMMAND ${CMAKE_COMMAND} -DQUARRYTOD=$<TARGET_FILE:quarrytod>
                 -DWORK_DIR=${CMAKE_BINARY_DIR}/window-no-display
                 -P ${CMAKE_CURRENT_LIST_DIR}/no_display.cmake
         WORKING_DIRECTORY ${QTOD_RUN_DIR})
