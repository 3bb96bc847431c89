# The game flow: new game, turns, tiles under the mouse, the commands.
lexaro_test(mainwindow_play_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/play_game_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play_mouse_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play_folder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play_rules_test.cpp
  LIBS lexaro_test_watchdog lexaro_test_mainenv lexaro_test_play lexaro_mainwindow lexaro_game lexaro_vcl lexaro_audio lexaro_rtl)
