# The default dictionary: the list-to-DICT tool on small fixtures, and the
# DICT folder that the build wrote into the program folder.
lexaro_test(lexaro_dict_tests
  SOURCES dict_build_test.cpp dict_content_test.cpp
  LIBS lexaro_dictbuild lexaro_rtl)
target_compile_definitions(lexaro_dict_tests PRIVATE
  LEXARO_DICT_LIST="${CMAKE_SOURCE_DIR}/data/dict/words.txt")
add_dependencies(lexaro_dict_tests lexaro_dict)
