# The mini-games' tests build their game over the screens tests' environment
# (an application over a temporary data folder with sized pictures and
# fixed-advance fonts). The targets are made after this file is read, so their
# options are added at the end of the top directory.
# The benchmark builds its game the same way and records its frames with the
# tests' drawing recorder.
function(zemble_minigames_late_target_options)
  if(TARGET minigames_tests)
    target_sources(minigames_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/screens/ScreensTestSupport.cpp)
  endif()
  if(TARGET minigames)
    target_sources(minigames PRIVATE ${CMAKE_SOURCE_DIR}/tests/screens/ScreensTestSupport.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/support/DrawRecorder.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/support/SizedImage.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/support/NullDevice.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/support/TempDir.cpp)
    target_include_directories(minigames PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_minigames_late_target_options)
