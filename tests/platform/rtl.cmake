# The runtime library: text coding, counted strings, records, files, names, random.
file(GLOB _rtl_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/rtl_*.cpp)
lexaro_test(rtl_tests
  SOURCES ${_rtl_test_sources}
  LIBS lexaro_rtl)
