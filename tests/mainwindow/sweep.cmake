# A played session through the main window, once per file operation with that
# operation failing; its rows run side by side.
lexaro_test(mainwindow_sweep_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/common/ModalWatchdog.cpp
    ${CMAKE_SOURCE_DIR}/tests/common/TileCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainTestEnv.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play_env.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sweep_test.cpp
  LIBS lexaro_mainwindow lexaro_windows lexaro_formats lexaro_game lexaro_vcl lexaro_audio lexaro_rtl)
