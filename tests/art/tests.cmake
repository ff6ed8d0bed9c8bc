# The art tests run the generator and the converter as built.
target_compile_definitions(test_art PRIVATE QTOD_ARTGEN="$<TARGET_FILE:qtod_artgen>"
                                            QTOD_PLANEPNG="$<TARGET_FILE:qtod_planepng>")
add_dependencies(test_art qtod_artgen qtod_planepng)
