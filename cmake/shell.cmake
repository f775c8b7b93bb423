# The desktop shell: an SDL2 window with an OpenGL ES context (EGL under the
# offscreen driver), the 1.1 fixed-function library the drawing layer calls, and
# libpng for the splash pictures and screenshots. The 2.0 renderer reaches its
# functions through SDL_GL_GetProcAddress, so only the 1.1 library is linked.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLESV1 REQUIRED IMPORTED_TARGET glesv1_cm)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(zemble PUBLIC PkgConfig::SDL2 PkgConfig::GLESV1 PkgConfig::LIBPNG)
# The window's side on an X11 display (HostXWindow: the server's refusals, the
# window destroyed from outside). Only its source includes Xlib's headers, so
# the library keeps X11 to itself. Those headers define words such as None and
# Status, so that file stays out of the unity batches.
pkg_check_modules(ZEMBLE_X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(zemble PRIVATE PkgConfig::ZEMBLE_X11)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/host/HostXWindow.cpp PROPERTIES
  SKIP_UNITY_BUILD_INCLUSION ON)
# The bundle in the source tree, the program's fall-back when none sits beside it.
# Only the program's main() reads it, so only that file carries the clone's path
# (every other object stays the same from clone to clone, for the compiler cache).
set_source_files_properties(${CMAKE_SOURCE_DIR}/app/main.cpp PROPERTIES
  COMPILE_DEFINITIONS ZEMBLE_SOURCE_BUNDLE_DIR="${CMAKE_SOURCE_DIR}/bundle")
