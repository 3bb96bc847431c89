# The game flow: new game, turns, tiles under the mouse, the commands.
lexaro_test(mainwindow_play_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/common/ModalWatchdog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainTestEnv.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play_env.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play_game_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play_mouse_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play_folder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play_rules_test.cpp
  LIBS lexaro_mainwindow lexaro_game lexaro_vcl lexaro_audio lexaro_rtl)
