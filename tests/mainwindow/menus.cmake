# Menus, keys, the information view, help, the web pages and the music,
# driven through the main window.
lexaro_test(mainwindow_menus_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/menus_menu_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus_music_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus_walk_test.cpp
  LIBS lexaro_test_watchdog lexaro_test_mainenv lexaro_test_play lexaro_test_walk lexaro_mainwindow lexaro_windows lexaro_help lexaro_game lexaro_vcl lexaro_audio lexaro_rtl Qt6::Widgets)
