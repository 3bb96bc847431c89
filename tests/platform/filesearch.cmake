# File search by name mask.
lexaro_test(filesearch_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/filesearch_test.cpp
  LIBS lexaro_rtl)
