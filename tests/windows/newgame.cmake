# The new-game window, the portrait chooser and the name list and scroll box
# they use. The two windows' sources are built in, so these tests do not wait
# on the other windows of the library.
find_package(Qt6 REQUIRED COMPONENTS Test)
lexaro_test(newgame_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/newgame_env.cpp
    ${CMAKE_CURRENT_LIST_DIR}/newgame_controls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/newgame_chooser_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/newgame_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/newgame_names_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/newgame_sessions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/newgame_walk_test.cpp
    ${CMAKE_SOURCE_DIR}/windows/newgame.cpp
    ${CMAKE_SOURCE_DIR}/windows/Images.cpp
  LIBS lexaro_test_watchdog lexaro_test_walk lexaro_game lexaro_vcl lexaro_audio lexaro_rtl Qt6::Test)
