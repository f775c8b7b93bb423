# The skeleton benchmarks draw through the tests' GL context on a hidden host
# window; that target is made after this file is read.
function(zemble_skeleton_late_target_options)
  if(TARGET skeleton)
    target_sources(skeleton PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp)
    target_include_directories(skeleton PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_skeleton_late_target_options)
