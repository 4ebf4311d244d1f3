# End-to-end tests of the portable window on a virtual X display, one at a
# time, since they share the display's keyboard and pointer.
find_package(X11 REQUIRED)
set(QUORVANE_XVFB_DIR ${CMAKE_CURRENT_BINARY_DIR}/fltk-xvfb)

add_test(NAME fltk_xvfb_start
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_fixture.sh start ${QUORVANE_XVFB_DIR})
add_test(NAME fltk_xvfb_stop
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_fixture.sh stop ${QUORVANE_XVFB_DIR})
set_tests_properties(fltk_xvfb_start PROPERTIES FIXTURES_SETUP fltk_display)
set_tests_properties(fltk_xvfb_stop PROPERTIES FIXTURES_CLEANUP fltk_display)

add_executable(fltk_window_test fltk_window_test.cpp x_window.cpp)
target_link_libraries(fltk_window_test PRIVATE quorvane_window X11::X11 GTest::gtest_main)
target_compile_definitions(fltk_window_test PRIVATE
                           QUORVANE_WINDOW_EXE="$<TARGET_FILE:quorvane>"
                           QUORVANE_XVFB_DIR="${QUORVANE_XVFB_DIR}")
add_dependencies(fltk_window_test quorvane)
gtest_discover_tests(fltk_window_test DISCOVERY_TIMEOUT 60
                     PROPERTIES FIXTURES_REQUIRED fltk_display RESOURCE_LOCK fltk_display
                                TIMEOUT 120 ENVIRONMENT
                                "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/fltk_lsan.supp")
