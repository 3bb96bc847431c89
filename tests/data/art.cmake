# The pictures that the art generator draws into the program folder's GRAFIX.
lexaro_test(art_tests SOURCES art_tests.cpp)
target_compile_definitions(art_tests PRIVATE
  LEXARO_ARTGEN="$<TARGET_FILE:lexaro_artgen>")
add_dependencies(art_tests lexaro_art)
