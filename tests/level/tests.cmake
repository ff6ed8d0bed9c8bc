# The level tests run the designer's checker program as well.
add_dependencies(test_level qtod_levelcheck)
target_compile_definitions(test_level PRIVATE QTOD_LEVELCHECK="$<TARGET_FILE:qtod_levelcheck>")
