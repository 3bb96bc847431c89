# The save and restore commands and the rebuild of the screen after a
# restore, driven through the main window and the save window.
lexaro_test(mainwindow_restore_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/common/ModalWatchdog.cpp
    ${CMAKE_SOURCE_DIR}/tests/common/TileCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainTestEnv.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play_env.cpp
    ${CMAKE_CURRENT_LIST_DIR}/restore_test.cpp
  LIBS lexaro_mainwindow lexaro_windows lexaro_formats lexaro_game lexaro_vcl lexaro_audio lexaro_rtl)
