# Images, textures and the vertex buffer: FreeImage (with our PVR and WebP
# plugins), libwebp, and EGL, which tells whether a thread has a current GL
# context. SDL2 and OpenGL ES 1.1 come with the shell (shell.cmake).
find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
find_library(FREEIMAGE_LIBRARY freeimage REQUIRED)
pkg_check_modules(ZEMBLE_WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(ZEMBLE_EGL REQUIRED IMPORTED_TARGET egl)
target_include_directories(zemble SYSTEM PUBLIC ${FREEIMAGE_INCLUDE_DIR})
target_link_libraries(zemble PUBLIC ${FREEIMAGE_LIBRARY} PkgConfig::ZEMBLE_WEBP PkgConfig::ZEMBLE_EGL)
# EGL's platform header would otherwise pull in Xlib and its macros.
target_compile_definitions(zemble PUBLIC EGL_NO_X11)

# The graphics tests count draws, capture vertices and bound texture names and
# inject GL errors by wrapping these GL entry points at link time, and the image
# benchmarks draw through the tests' GL context on a hidden host window. Those targets are made
# after this file is read, so their options are added at the end of the top
# directory.
function(zemble_images_late_target_options)
  if(TARGET graphics_tests)
    target_link_options(graphics_tests PRIVATE
      "LINKER:--wrap=glDrawArrays,--wrap=glVertexPointer,--wrap=glBindTexture,--wrap=glTexImage2D,--wrap=glGetError")
  endif()
  if(TARGET images)
    target_sources(images PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp)
    target_include_directories(images PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_images_late_target_options)
