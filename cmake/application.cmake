# The application's tests build the product object's screens and the automatic
# player's game flow with the screens tests' environment (an application over
# a temporary data folder with sized pictures and fixed-advance fonts). The
# target is made after this file is read, so the source is added at the end of
# the top directory.
function(zemble_application_late_target_options)
  if(TARGET application_tests)
    target_sources(application_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/screens/ScreensTestSupport.cpp)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_application_late_target_options)
