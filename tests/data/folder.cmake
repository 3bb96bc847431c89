# The modes of the whole program folder as the build leaves it.
lexaro_test(folder_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/folder_modes_test.cpp LIBS lexaro_rtl)
add_dependencies(folder_tests lexaro_program)
