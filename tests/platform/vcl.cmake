# The window library, the system services and the layer clock.
# Qt's test library sends the spontaneous input a window system sends.
find_package(Qt6 REQUIRED COMPONENTS Test)
lexaro_test(vcl_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/vcl_env.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vcl_clock_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vcl_contract_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vcl_input_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vcl_keyboard_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vcl_modal_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vcl_picture_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vcl_window_tests.cpp
  LIBS lexaro_test_watchdog lexaro_test_walk lexaro_vcl lexaro_win Qt6::Test)
