# The particle benchmarks draw through the tests' GL context on a hidden host
# window; that target is made after this file is read.
function(zemble_particles_late_target_options)
  if(TARGET particles)
    target_sources(particles PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp)
    target_include_directories(particles PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_particles_late_target_options)
