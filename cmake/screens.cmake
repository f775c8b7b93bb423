# The element picture and portrait screen benchmarks build their screens with
# the screens tests' environment and record frames with the tests' drawing
# recorder; the element picture benchmark also draws through the tests' GL
# context on a hidden host window. The targets are made after this file is
# read, so their options are added at the end of the top directory.
function(zemble_screens_bench_sources target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/screens/ScreensTestSupport.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/support/DrawRecorder.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/support/SizedImage.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/support/NullDevice.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/support/TempDir.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endfunction()

function(zemble_screens_late_target_options)
  if(TARGET element_image)
    zemble_screens_bench_sources(element_image)
    target_sources(element_image PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp)
    target_compile_definitions(element_image PRIVATE ZEMBLE_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  endif()
  if(TARGET portrait)
    zemble_screens_bench_sources(portrait)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_screens_late_target_options)
