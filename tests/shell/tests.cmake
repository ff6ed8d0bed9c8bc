# Runs of the real program in the build's run directory, with the data files that
# come with the game: it starts, reaches the title menu and leaves on Escape.
add_test(NAME shell_run_dir_escape_ends_cleanly
         COMMAND $<TARGET_FILE:quarrytod> --headless --keys {ESC}
         WORKING_DIRECTORY ${QTOD_RUN_DIR})
add_test(NAME shell_run_dir_escape_prints_the_closing_screen
         COMMAND $<TARGET_FILE:quarrytod> --headless --keys {ESC}
         WORKING_DIRECTORY ${QTOD_RUN_DIR})
set_tests_properties(shell_run_dir_escape_prints_the_closing_screen PROPERTIES
  PASS_REGULAR_EXPRESSION "^Quarrytod - Version 1\\.1\n\n\nMaximum level number is 14 \\[DEFAULT\\]\nLoading shape and title screens\\.\\.\\.\\.\nQuarrytod represents many months of work\\.\n"
  FAIL_REGULAR_EXPRESSION "missing!|unforseen|not found")
add_test(NAME shell_run_dir_option_help
         COMMAND $<TARGET_FILE:quarrytod> --headless /? --keys {ESC}
         WORKING_DIRECTORY ${QTOD_RUN_DIR})
set_tests_properties(shell_run_dir_option_help PROPERTIES
  PASS_REGULAR_EXPRESSION "Quarrytod options\\.\\.\\.\\.\\.\n QTOD         Starts game with 15 levels \\(00-14\\)\n QTOD /\\?      This help section\n QTOD /Lnn    Starts the game with the maximum board level of nn\n QTOD /A      Starts the game after finding the highest board level\n              on the disk\\.\n")
