# The help viewer on a tiny help file built from data/help/src.
lexaro_test(platform_help_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/help_test.cpp
  LIBS lexaro_help Qt6::Widgets)
