# The game-over window, the hall of fame and the frame-strip animation of its
# stars. The main window and the window library use each other, so both are
# named twice for the linker.
lexaro_test(finale_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/finale_env.cpp
    ${CMAKE_CURRENT_LIST_DIR}/finale_animated_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/finale_gameover_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/finale_hallfm_tests.cpp
  LIBS lexaro_mainwindow lexaro_windows lexaro_mainwindow lexaro_windows)
