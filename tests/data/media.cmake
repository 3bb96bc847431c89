# Tests of the sounds, songs, fonts and help file in the program folder.
lexaro_test(media_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/media_tests.cpp
  LIBS lexaro_help PkgConfig::SDL2MIXER Qt6::Widgets)
# The tests read what the media target puts into the program folder.
add_dependencies(media_tests lexaro_media)
