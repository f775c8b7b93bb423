# The web panel's engine: WebKitGTK with GTK 3 on X11, whose pages stand in
# child windows of the game's SDL window. It is the module zemble-orin-web
# (cmake/build/modules.cmake), opened the first time a page is shown, so that
# a run that shows none maps none of its libraries. Only the module's sources
# include their headers, so they alone compile with their folders (as system
# headers), outside the unity batches (X11's headers define words such as None
# and Status).
pkg_check_modules(ZEMBLE_WEB_ENGINE REQUIRED webkit2gtk-4.1 gtk+-3.0 x11)
zemble_add_module(zemble-orin-web
  SOURCES
    ${CMAKE_SOURCE_DIR}/src/platform/host/WebKitEngine.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/host/WebKitPage.cpp
  # The libraries alone, without the link options pkg-config adds (GModule's
  # --export-dynamic).
  LIBRARIES ${ZEMBLE_WEB_ENGINE_LINK_LIBRARIES}
  # The module shows the engine its entry point alone: its own instances of
  # the C++ library's templates (sanitizer-built in the test trees) stay its
  # own, so that the engine's libraries never call them instead of theirs.
  EXPORTS zembleWebEngineStart)
target_include_directories(zemble-orin-web_code SYSTEM PRIVATE ${ZEMBLE_WEB_ENGINE_INCLUDE_DIRS})
target_compile_options(zemble-orin-web_code PRIVATE ${ZEMBLE_WEB_ENGINE_CFLAGS_OTHER})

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
