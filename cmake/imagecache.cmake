# The image cache tests inject GL errors and watch texture uploads through the
# graphics tests' wrapped GL entry points. The targets are made after this
# file is read, so their options are added at the end of the top directory.
function(zemble_imagecache_late_target_options)
  if(TARGET resources_tests)
    target_sources(resources_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/graphics/GlCalls.cpp)
    target_link_options(resources_tests PRIVATE
      "LINKER:--wrap=glDrawArrays,--wrap=glVertexPointer,--wrap=glBindTexture,--wrap=glTexImage2D,--wrap=glGetError")
  endif()
endfunction()
cmake_language(DEFER CALL zemble_imagecache_late_target_options)

# The image cache benchmark runs on the tests' GL context over the tests'
# fixture bundle, with the tests' plain device.
function(zemble_imagecache_bench_options)
  if(TARGET imagecache)
    target_sources(imagecache PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp
                                      ${CMAKE_SOURCE_DIR}/tests/support/NullDevice.cpp)
    target_include_directories(imagecache PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_imagecache_bench_options)
