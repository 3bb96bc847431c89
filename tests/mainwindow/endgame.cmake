# The clocks, the end of a game, the hall-of-fame entry and the demonstration
# game, driven through the main window with the game-over window and the hall.
lexaro_test(mainwindow_endgame_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/endgame_env.cpp
    ${CMAKE_CURRENT_LIST_DIR}/endgame_clock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/endgame_end_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/endgame_demo_test.cpp
  LIBS lexaro_test_watchdog lexaro_test_tiles lexaro_test_mainenv lexaro_test_play lexaro_mainwindow lexaro_windows lexaro_game lexaro_vcl lexaro_audio lexaro_rtl)
