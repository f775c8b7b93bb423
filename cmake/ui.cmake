# The widget-tree benchmark records frames with the tests' drawing recorder and
# draws through the tests' GL context on a hidden host window. The target is
# made after this file is read, so its options are added at the end of the top
# directory.
function(zemble_ui_late_target_options)
  if(TARGET ui_tree)
    target_sources(ui_tree PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/support/DrawRecorder.cpp)
    target_include_directories(ui_tree PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_ui_late_target_options)
