# Audio: the sound and music players mix through SDL2_mixer (which brings SDL2).
# Only the host layer includes its headers, so its compile flags stay private;
# the link reaches every program built on the library.
pkg_check_modules(ZEMBLE_SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
target_link_libraries(zemble PRIVATE PkgConfig::ZEMBLE_SDL2_MIXER)
