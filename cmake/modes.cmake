# The artifacts' tests build their screens with the menus' test bench (an
# application over a temporary data folder with sized pictures and
# fixed-advance fonts). The targets are made after this file is read, so their
# options are added at the end of the top directory.
function(zemble_modes_late_target_options)
  if(TARGET modes_tests)
    target_sources(modes_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/screens/ScreensTestSupport.cpp)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_modes_late_target_options)
