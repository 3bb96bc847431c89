# A played session through the main window, once per file operation with that
# operation failing; its rows run side by side.
lexaro_test(mainwindow_sweep_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sweep_test.cpp
  LIBS lexaro_test_watchdog lexaro_test_tiles lexaro_test_mainenv lexaro_test_play lexaro_mainwindow lexaro_windows lexaro_formats lexaro_game lexaro_vcl lexaro_audio lexaro_rtl)

# Every row starts from the same session played without a failure: one entry
# plays it first (as a row's own child program would) and the rows read it,
# instead of each row playing it again.
add_test(NAME Session/FileSweep.CleanPlay
  COMMAND $<TARGET_FILE:mainwindow_sweep_tests>
    --gtest_filter=Session/FileSweep.EverySessionGoesOnAfterAnyOneFileOperationFails/StartUp1
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(Session/FileSweep.CleanPlay PROPERTIES
  FIXTURES_SETUP lexaro_sweep_clean TIMEOUT 600 COST 1000
  ENVIRONMENT "OMP_WAIT_POLICY=passive;LEXARO_SWEEP_RUN=0;LEXARO_SWEEP_OUT=${LEXARO_SWEEP_CLEAN}")
