# The save and restore window and its slot files. The window's source is
# built in with the few sources it shares (the new-game window's wait, the
# portrait chooser that window uses, the pictures the main window loads), so
# these tests do not wait on the rest of either library.
lexaro_test(savewin_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/savewin_tests.cpp
    ${CMAKE_SOURCE_DIR}/windows/savegame.cpp
    ${CMAKE_SOURCE_DIR}/windows/newgame.cpp
    ${CMAKE_SOURCE_DIR}/windows/Images.cpp
    ${CMAKE_SOURCE_DIR}/mainwindow/MainState.cpp
  LIBS lexaro_game lexaro_formats lexaro_vcl lexaro_audio lexaro_rtl)
