# The ads benchmark draws the house video through the tests' GL context on a
# hidden host window; that target is made after this file is read.
function(zemble_ads_late_target_options)
  if(TARGET ads)
    target_sources(ads PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp)
    target_include_directories(ads PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_ads_late_target_options)
