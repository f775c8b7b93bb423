# The menus' tests build their screens with the screens tests' environment (an
# application over a temporary data folder with sized pictures and
# fixed-advance fonts); the menus' benchmark records frames with the tests'
# drawing recorder over sized pictures, draws through the tests' GL context
# and reads the sample bundle through the tests' device. The targets are made
# after this file is read, so their options are added at the end of the top
# directory.
function(zemble_menus_late_target_options)
  if(TARGET menus_tests)
    target_sources(menus_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/screens/ScreensTestSupport.cpp)
  endif()
  if(TARGET menus)
    target_sources(menus PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/DrawRecorder.cpp
                                 ${CMAKE_SOURCE_DIR}/tests/support/SizedImage.cpp
                                 ${CMAKE_SOURCE_DIR}/tests/support/NullDevice.cpp
                                 ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp)
    target_include_directories(menus PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_menus_late_target_options)
