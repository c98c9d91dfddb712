# SPDX-License-Identifier: GPL-3.0-or-later
# The log box in a window of its own under Wine, on a private X display,
# typed into with real key events (SendInput).
add_executable(log_box_test tests/log_box_test.cpp)
target_link_libraries(log_box_test PRIVATE vadozoz_win32_box_host comctl32 vadozoz_warnings GTest::gtest_main)
add_test(NAME log_box_test COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/on_display.sh
  ${CMAKE_BINARY_DIR}/wine-prefix $<TARGET_FILE:log_box_test>)
set_tests_properties(log_box_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
