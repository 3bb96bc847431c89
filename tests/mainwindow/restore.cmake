# The save and restore commands and the rebuild of the screen after a
# restore, driven through the main window and the save window.
lexaro_test(mainwindow_restore_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/restore_test.cpp
  LIBS lexaro_test_watchdog lexaro_test_tiles lexaro_test_mainenv lexaro_test_play lexaro_mainwindow lexaro_windows lexaro_formats lexaro_game lexaro_vcl lexaro_audio lexaro_rtl)
