# Movies: FFmpeg's libraries demux the MP4 files, decode their H.264 pictures
# and AAC sound, convert the pictures to RGBA and resample the sound to the
# mixer's format. Everything that links them is the movie module
# (zemble-orin-movies.so, opened when the first movie plays: a run without a
# movie maps none of them); MovieDecoder.cpp is the only file that includes
# their headers, so their compile flags stay with the module. The program
# reaches it through MovieReader.
pkg_check_modules(ZEMBLE_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
zemble_add_module(zemble-orin-movies
  SOURCES ${CMAKE_SOURCE_DIR}/src/platform/host/MovieDecoder.cpp
          ${CMAKE_SOURCE_DIR}/src/platform/host/MovieIndexCheck.cpp
  LIBRARIES PkgConfig::ZEMBLE_FFMPEG
  EXPORTS zembleMovieReaderNew)

# The tests of the reader itself, its benchmark and its fuzz target call the
# module's classes directly; those targets are made after this file is read.
# The movie benchmark also draws the pictures through the tests' GL context
# on a hidden host window.
function(zemble_movies_late_target_options)
  foreach(target IN ITEMS host_tests ads_tests movies fuzz_movie)
    if(TARGET ${target})
      target_link_libraries(${target} PRIVATE zemble-orin-movies_code)
    endif()
  endforeach()
  if(TARGET movies)
    target_sources(movies PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp)
    target_include_directories(movies PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_movies_late_target_options)
