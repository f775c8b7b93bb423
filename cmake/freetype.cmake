# FreeType: font faces, glyph rendering and kerning under the TrueType fonts.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(zemble PUBLIC PkgConfig::FREETYPE)
