# The element picture, landscape field and portrait play benchmarks build their
# widgets with the screens tests' environment and record frames with the tests'
# drawing recorder; the element pictures also draw through the tests' GL context on a
# hidden host window. The targets are made after this file is read, so their
# options are added at the end of the top directory.
function(zemble_screens_late_target_options)
  foreach(bench IN ITEMS element_image landscape portrait)
    if(NOT TARGET ${bench})
      continue()
    endif()
    target_sources(${bench} PRIVATE ${CMAKE_SOURCE_DIR}/tests/screens/ScreensTestSupport.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/support/DrawRecorder.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/support/SizedImage.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/support/NullDevice.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/support/TempDir.cpp)
    target_include_directories(${bench} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${bench} PRIVATE ZEMBLE_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  endforeach()
  if(TARGET element_image)
    target_sources(element_image PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_screens_late_target_options)
