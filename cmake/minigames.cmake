# The mini-games' tests build their game over the screens tests' environment
# (an application over a temporary data folder with sized pictures and
# fixed-advance fonts). The targets are made after this file is read, so their
# options are added at the end of the top directory.
function(zemble_minigames_late_target_options)
  if(TARGET minigames_tests)
    target_sources(minigames_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/screens/ScreensTestSupport.cpp)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_minigames_late_target_options)
