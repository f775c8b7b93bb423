# FreeType: font faces, glyph rendering and kerning under the TrueType fonts.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(zemble PUBLIC PkgConfig::FREETYPE)
# The glyph atlases are OpenGL ES 1.1 textures.
pkg_check_modules(GLESV1 REQUIRED IMPORTED_TARGET glesv1_cm)
target_link_libraries(zemble PUBLIC PkgConfig::GLESV1)
