# The game-over window, the hall of fame and the frame-strip animation of its
# stars. The two windows are built in with the few sources they share with
# the main window and the portrait chooser (the hall-of-fame table, the
# portrait search, the pictures the main window loads), so that the program
# does not wait on the rest of either library while they are being written.
set(_finale_window_sources
  ${CMAKE_SOURCE_DIR}/windows/gameover.cpp
  ${CMAKE_SOURCE_DIR}/windows/hallfm.cpp
  ${CMAKE_SOURCE_DIR}/windows/Images.cpp
  ${CMAKE_SOURCE_DIR}/mainwindow/MainState.cpp
  ${CMAKE_SOURCE_DIR}/mainwindow/Settings.cpp)
set(_finale_libs lexaro_game lexaro_vcl lexaro_audio lexaro_rtl)

lexaro_test(finale_tests
  SOURCES
    ${_finale_window_sources}
    ${CMAKE_CURRENT_LIST_DIR}/finale_env.cpp
    ${CMAKE_CURRENT_LIST_DIR}/finale_animated_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/finale_gameover_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/finale_hallfm_tests.cpp
  LIBS ${_finale_libs})

# Not a test: shows both windows on a real display and saves grabs of them.
add_executable(finale_look ${_finale_window_sources} ${CMAKE_CURRENT_LIST_DIR}/finale_look.cpp)
lexaro_target(finale_look)
target_compile_definitions(finale_look PRIVATE LEXARO_PROGRAM_DIR="${LEXARO_PROGRAM_DIR}")
target_link_libraries(finale_look PRIVATE ${_finale_libs})
