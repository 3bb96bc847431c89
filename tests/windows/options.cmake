# The settings window with its pages. The window's own sources and the small
# shared state of the main window are built in, so these tests do not wait on
# other windows of the library.
lexaro_test(options_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/options_env.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_limits_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_words_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_songs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_walk_test.cpp
    ${CMAKE_SOURCE_DIR}/windows/Optns.cpp
    ${CMAKE_SOURCE_DIR}/windows/OptnsLimits.cpp
    ${CMAKE_SOURCE_DIR}/windows/OptnsWords.cpp
    ${CMAKE_SOURCE_DIR}/windows/OptnsSongs.cpp
    ${CMAKE_SOURCE_DIR}/mainwindow/MainState.cpp
  LIBS lexaro_test_watchdog lexaro_test_walk lexaro_game lexaro_vcl lexaro_audio lexaro_rtl)

# Pictures of the window's pages, to look at (not a test).
add_executable(options_look
  ${CMAKE_CURRENT_LIST_DIR}/options_look.cpp
  ${CMAKE_SOURCE_DIR}/windows/Optns.cpp
  ${CMAKE_SOURCE_DIR}/windows/OptnsLimits.cpp
  ${CMAKE_SOURCE_DIR}/windows/OptnsWords.cpp
  ${CMAKE_SOURCE_DIR}/windows/OptnsSongs.cpp
  ${CMAKE_SOURCE_DIR}/mainwindow/MainState.cpp)
lexaro_target(options_look)
target_compile_definitions(options_look PRIVATE LEXARO_PROGRAM_DIR="${LEXARO_PROGRAM_DIR}")
target_link_libraries(options_look PRIVATE lexaro_game lexaro_vcl lexaro_audio lexaro_rtl)
