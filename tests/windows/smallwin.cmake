# The values window and the About window. Their sources are built in with the
# one control they add, so these tests do not wait on the other windows of
# the library.
lexaro_test(smallwin_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/smallwin_env.cpp
    ${CMAKE_CURRENT_LIST_DIR}/smallwin_about_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/smallwin_binfo_test.cpp
    ${CMAKE_SOURCE_DIR}/windows/_about.cpp
    ${CMAKE_SOURCE_DIR}/windows/binfo.cpp
  LIBS lexaro_win lexaro_vcl lexaro_rtl)
