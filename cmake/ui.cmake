# The widget-tree and screen-switch benchmarks record frames with the tests' drawing recorder and
# sized pictures, and draws through the tests' GL context on a hidden host
# window; the widget tree's gallery row reads the bundle through the tests' device. The target is made after this file is read, so its options are added
# at the end of the top directory.
function(zemble_ui_late_target_options)
  if(TARGET ui_tree)
    target_sources(ui_tree PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/support/DrawRecorder.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/support/SizedImage.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/support/NullDevice.cpp)
    target_include_directories(ui_tree PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
  # The screen-switch benchmark also reads the sample bundle through a device
  # and a temporary folder of links.
  if(TARGET ui_switch)
    target_sources(ui_switch PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/support/DrawRecorder.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/support/SizedImage.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/support/NullDevice.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/support/TempDir.cpp)
    target_include_directories(ui_switch PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
  # The counter and progress benchmarks use the tests' device and sized pictures.
  if(TARGET counters)
    target_sources(counters PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/support/NullDevice.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/support/SizedImage.cpp)
    target_include_directories(counters PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_ui_late_target_options)
