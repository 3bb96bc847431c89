# The audio layer, run against SDL's dummy output driver.
lexaro_test(platform_audio_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_test.cpp
  LIBS lexaro_audio Qt6::Core)
