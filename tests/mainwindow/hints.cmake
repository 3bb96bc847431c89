# The hint and quick-look commands, the word menu of a tile and the undo of
# the computer's move, driven through the main window.
lexaro_test(mainwindow_hints_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/hints_test.cpp
  LIBS lexaro_test_watchdog lexaro_test_mainenv lexaro_test_play lexaro_mainwindow lexaro_windows lexaro_game lexaro_vcl lexaro_audio lexaro_rtl)
# One thing at a time: commands clicked while another runs, time-outs during a
# command, and commands left by an error.
lexaro_test(mainwindow_gate_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/hints_gate_test.cpp
  LIBS lexaro_test_watchdog lexaro_test_mainenv lexaro_test_play lexaro_mainwindow lexaro_windows lexaro_game lexaro_vcl lexaro_audio lexaro_rtl)
