# Movies: FFmpeg's libraries demux the MP4 files, decode their H.264 pictures
# and AAC sound, convert the pictures to RGBA and resample the sound to the
# mixer's format (src/platform/host/MovieDecoder.cpp, the only file that
# includes their headers, so their compile flags stay private).
pkg_check_modules(ZEMBLE_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
target_link_libraries(zemble PRIVATE PkgConfig::ZEMBLE_FFMPEG)

# The movie benchmark draws the pictures through the tests' GL context on a
# hidden host window; that target is made after this file is read.
function(zemble_movies_late_target_options)
  if(TARGET movies)
    target_sources(movies PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp)
    target_include_directories(movies PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_movies_late_target_options)
