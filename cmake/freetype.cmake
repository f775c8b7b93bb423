# FreeType: font faces, glyph rendering and kerning under the TrueType fonts.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(zemble PUBLIC PkgConfig::FREETYPE)

# The text benchmarks draw through the tests' GL context on a hidden host
# window; that target is made after this file is read.
function(zemble_text_late_target_options)
  if(TARGET text)
    target_sources(text PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GLTestContext.cpp)
    target_include_directories(text PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_text_late_target_options)
