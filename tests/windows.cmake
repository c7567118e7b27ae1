# The tests that mean something on Windows, run under Wine by `make test-windows`: the number
# core, the Windows-1252 texts and the widget tests on Qt's offscreen platform. Left out are the
# POSIX file tests (with their flock, FIFOs, unprivileged users and --wrap fault injection),
# the POSIX time-zone tests (Windows reads no zone names from TZ), the termination signals and
# the Linux launcher and package. Each test program is one ctest test, run through the
# cross-compiling emulator (a Wine wrapper): one Wine process per program keeps the run short.
add_library(file_test_support STATIC file_test_support.cpp)
target_link_libraries(file_test_support PUBLIC GTest::gtest)
target_compile_definitions(file_test_support PRIVATE VANTRELO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
vantrelo_warnings(file_test_support)

add_library(widget_test_support STATIC widget_test_support.cpp)
target_link_libraries(widget_test_support PUBLIC file_test_support conversion GTest::gtest Qt6::Test)
vantrelo_warnings(widget_test_support)

add_library(widget_test_main STATIC widget_test_main.cpp)
target_link_libraries(widget_test_main PUBLIC conversion GTest::gtest Qt6::Widgets)
vantrelo_warnings(widget_test_main)

add_library(app_test_support STATIC app_test_support.cpp)
target_link_libraries(app_test_support PUBLIC app_core widget_test_support)
vantrelo_warnings(app_test_support)

function(vantrelo_windows_test name)
    cmake_parse_arguments(TEST "WIDGETS;APP" "" "LIBRARIES;ARGUMENTS" ${ARGN})
    add_executable(${name} ${name}.cpp)
    vantrelo_warnings(${name})
    if(TEST_WIDGETS)
        target_link_libraries(${name} PRIVATE ${TEST_LIBRARIES} widget_test_support widget_test_main)
        if(TEST_APP)
            target_link_libraries(${name} PRIVATE app_test_support)
        endif()
    else()
        target_link_libraries(${name} PRIVATE ${TEST_LIBRARIES} GTest::gtest_main)
    endif()
    add_test(NAME ${name} COMMAND ${name} ${TEST_ARGUMENTS})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 180)
endfunction()

vantrelo_windows_test(number_text_test LIBRARIES number_core)
vantrelo_windows_test(number_form_test LIBRARIES number_core)
vantrelo_windows_test(scale_state_test LIBRARIES number_core)
vantrelo_windows_test(windows_1252_test LIBRARIES text_file)
vantrelo_windows_test(number_fields_test WIDGETS LIBRARIES conversion)
vantrelo_windows_test(scale_conversion_test WIDGETS LIBRARIES conversion)
vantrelo_windows_test(field_clipboard_test WIDGETS LIBRARIES conversion)
# One case makes a log fail by removing the current folder first, which Windows does not allow
# while a process works in it.
vantrelo_windows_test(main_window_test WIDGETS APP LIBRARIES app_core
    ARGUMENTS --gtest_filter=-LogToggle.AFailedStartLeavesTheButtonRaisedAndTheLogClosed)
vantrelo_windows_test(help_window_test WIDGETS APP LIBRARIES app_core)
vantrelo_windows_test(picture_button_test WIDGETS LIBRARIES app_core)
vantrelo_windows_test(dispatch_test WIDGETS APP LIBRARIES app_core)
vantrelo_windows_test(shortcut_filter_test WIDGETS APP LIBRARIES app_core)
vantrelo_windows_test(log_notice_test WIDGETS APP LIBRARIES app_core)
vantrelo_windows_test(event_loops_test WIDGETS APP LIBRARIES app_core)
vantrelo_windows_test(program_icon_test WIDGETS LIBRARIES app_core)
target_compile_definitions(program_icon_test PRIVATE VANTRELO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

