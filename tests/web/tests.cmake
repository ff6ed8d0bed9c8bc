# The browser page: web.sh builds it into the build folder, and the tests run it in
# headless Chromium. The Release build runs them; under the sanitizers, which cannot
# reach into the browser, they are skipped.
# The page is built by its own configuration (web/CMakeLists.txt); natively its tests
# stand on the host layer alone.
add_library(qtod_web INTERFACE)
target_link_libraries(qtod_web INTERFACE qtod_host)
if(QTOD_SANITIZE)
  target_compile_definitions(test_web PRIVATE QTOD_WEB_DIR="")
else()
  set(QTOD_WEB_DIR ${CMAKE_BINARY_DIR}/web)
  add_custom_target(webpage
    COMMAND bash ${CMAKE_SOURCE_DIR}/web.sh --out ${QTOD_WEB_DIR} --artgen $<TARGET_FILE:qtod_artgen>
            --planepng $<TARGET_FILE:qtod_planepng>
    DEPENDS qtod_artgen qtod_planepng
    COMMENT "Building the browser page")
  add_dependencies(test_web webpage)
  target_compile_definitions(test_web PRIVATE QTOD_WEB_DIR="${QTOD_WEB_DIR}")
endif()
# The service worker's build id, made by the browser build's script without a browser.
add_test(NAME web_worker_build_id_follows_the_files
         COMMAND ${CMAKE_COMMAND} -DSTAMP=${CMAKE_SOURCE_DIR}/web/stamp_worker.cmake
                 -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/service-worker.js.in
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/worker_build_id
                 -P ${CMAKE_CURRENT_LIST_DIR}/worker_build_id.cmake)
