# The host services benchmark draws the web panel through the tests' GL
# context on a hidden host window; that target is made after this file is read.
function(zemble_host_services_late_target_options)
  if(TARGET host_services)
    target_sources(host_services PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp)
    target_include_directories(host_services PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_host_services_late_target_options)
