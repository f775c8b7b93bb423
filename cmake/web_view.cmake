# The web panel's engine: WebKitGTK with GTK 3 on X11, whose view stands in a
# child window of the game's SDL window. Only src/platform/host/HostWebView.cpp
# includes their headers, so it alone compiles with their folders (as system
# headers), outside the unity batches (X11's headers define words such as
# None and Status); the link reaches every program built on the library.
pkg_check_modules(ZEMBLE_WEB_ENGINE REQUIRED webkit2gtk-4.1 gtk+-3.0 x11)
set(zemble_web_view_flags ${ZEMBLE_WEB_ENGINE_CFLAGS_OTHER})
foreach(dir IN LISTS ZEMBLE_WEB_ENGINE_INCLUDE_DIRS)
  list(APPEND zemble_web_view_flags -isystem ${dir})
endforeach()
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/host/HostWebView.cpp PROPERTIES
  SKIP_UNITY_BUILD_INCLUSION ON
  COMPILE_OPTIONS "${zemble_web_view_flags}")
# The libraries alone, without the link options pkg-config adds (GModule's
# --export-dynamic would export the program's own instances of the C++
# library's templates, which the engine's libraries would then call instead of
# their own: the sanitizers' checks in them misread the engine's objects).
target_link_libraries(zemble PRIVATE ${ZEMBLE_WEB_ENGINE_LINK_LIBRARIES})

# The program tests read the pixels of the game's window (the page included)
# from their private X server; that target is made after this file is read.
function(zemble_web_view_late_target_options)
  if(TARGET zemble_test_support)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/support/XWindowPixels.cpp TARGET_DIRECTORY zemble_test_support
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    target_link_libraries(zemble_test_support PUBLIC X11)
  endif()
endfunction()
cmake_language(DEFER CALL zemble_web_view_late_target_options)
