# The browser page: web.sh builds it into the build folder, and the tests run it in
# headless Chromium. The Release build runs them; under the sanitizers, which cannot
# reach into the browser, they are skipped. Without Emscripten or Chromium they are
# skipped too, unless QTOD_REQUIRE_ALL_TOOLS asks for every test to run.
# The page is built by its own configuration (web/CMakeLists.txt); natively its tests
# stand on the host layer alone.
add_library(qtod_web INTERFACE)
target_link_libraries(qtod_web INTERFACE qtod_host)
find_program(QTOD_EMCMAKE emcmake)
set(QTOD_WEB_SKIP "")
if(QTOD_SANITIZE)
  set(QTOD_WEB_SKIP "the page is tested in the Release build")
elseif(NOT QTOD_EMCMAKE)
  if(QTOD_REQUIRE_ALL_TOOLS)
    message(FATAL_ERROR "emcmake is missing, and the browser tests need it "
                        "(tools/deps.sh test installs Emscripten)")
  endif()
  set(QTOD_WEB_SKIP "no Emscripten to build the page with (tools/deps.sh test installs it)")
  message(STATUS "Emscripten is missing: the browser tests will be skipped")
endif()
if(QTOD_WEB_SKIP STREQUAL "")
  set(QTOD_WEB_DIR ${CMAKE_BINARY_DIR}/web)
  add_custom_target(webpage
    COMMAND bash ${CMAKE_SOURCE_DIR}/web.sh --quiet --out ${QTOD_WEB_DIR}
            --artgen $<TARGET_FILE:qtod_artgen> --planepng $<TARGET_FILE:qtod_planepng>
    DEPENDS qtod_artgen qtod_planepng
    COMMENT "Building the browser page")
  add_dependencies(test_web webpage)
else()
  set(QTOD_WEB_DIR "")
endif()
target_compile_definitions(test_web PRIVATE QTOD_WEB_DIR="${QTOD_WEB_DIR}"
  QTOD_WEB_SKIP="${QTOD_WEB_SKIP}" QTOD_REQUIRE_ALL_TOOLS=$<BOOL:${QTOD_REQUIRE_ALL_TOOLS}>)
# The service worker's build id, made by the browser build's script without a browser.
add_test(NAME web_worker_build_id_follows_the_files
         COMMAND ${CMAKE_COMMAND} -DSTAMP=${CMAKE_SOURCE_DIR}/web/stamp_worker.cmake
                 -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/service-worker.js.in
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/worker_build_id
                 -P ${CMAKE_CURRENT_LIST_DIR}/worker_build_id.cmake)
