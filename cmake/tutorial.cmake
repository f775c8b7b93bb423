# The tutorials' tests build their screens over the screens tests' environment
# (an application over a temporary data folder). The targets are made after
# this file is read, so their options are added at the end of the top directory.
# The benchmark builds its world the same way.
function(zemble_tutorial_late_target_options)
  if(TARGET tutorial_tests)
    target_sources(tutorial_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/screens/ScreensTestSupport.cpp)
  endif()
  if(TARGET tutorial)
    target_sources(tutorial PRIVATE ${CMAKE_SOURCE_DIR}/tests/screens/ScreensTestSupport.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/support/SizedImage.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/support/NullDevice.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/support/TempDir.cpp)
    target_include_directories(tutorial PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_tutorial_late_target_options)
