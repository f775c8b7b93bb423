# The element picture benchmark builds its pane with the screens tests'
# environment, records frames with the tests' drawing recorder and draws
# through the tests' GL context on a hidden host window. The target is made
# after this file is read, so its options are added at the end of the top
# directory.
function(zemble_screens_late_target_options)
  # The portrait play benchmark plays on the same environment and records the
  # groups screen's frames the same way.
  foreach(bench element_image portrait)
    if(TARGET ${bench})
      target_sources(${bench} PRIVATE ${CMAKE_SOURCE_DIR}/tests/screens/ScreensTestSupport.cpp
                                      ${CMAKE_SOURCE_DIR}/tests/support/DrawRecorder.cpp
                                      ${CMAKE_SOURCE_DIR}/tests/support/SizedImage.cpp
                                      ${CMAKE_SOURCE_DIR}/tests/support/NullDevice.cpp
                                      ${CMAKE_SOURCE_DIR}/tests/support/TempDir.cpp)
      target_include_directories(${bench} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    endif()
  endforeach()
  if(TARGET element_image)
    target_sources(element_image PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp)
    target_compile_definitions(element_image PRIVATE ZEMBLE_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  endif()
endfunction()
cmake_language(DEFER CALL zemble_screens_late_target_options)
