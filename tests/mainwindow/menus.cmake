# Menus, keys, the information view, help, the web pages and the music,
# driven through the main window.
lexaro_test(mainwindow_menus_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/common/ModalWatchdog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainTestEnv.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play_env.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus_menu_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus_music_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus_walk_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/common/ControlWalk.cpp
  LIBS lexaro_mainwindow lexaro_windows lexaro_help lexaro_game lexaro_vcl lexaro_audio lexaro_rtl Qt6::Widgets)
