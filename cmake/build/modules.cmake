# Modules: parts of the program kept in shared libraries of their own beside
# the executables and opened the first time they are needed (HostModule), so
# that a run that never needs one maps neither it nor the libraries it links.
#
#   zemble_add_module(<name> SOURCES <sources...> [LIBRARIES <libraries...>]
#                     [EXPORTS <entry points...>])
#
# makes <name>.so in the build tree's top folder (where the programs, tests and
# benchmarks are) from the sources, which leave the library `zemble`. Its code
# is also the object library <name>_code, which a test or fuzz target that
# calls the module's classes directly links instead. A module reaches nothing
# of the program but what its entry points are given (it links no `zemble`):
# a symbol it leaves undefined fails its link, not its first use. With
# EXPORTS, the module shows only those symbols and binds every other one to
# its own code: a program that also links <name>_code (a test) keeps two
# copies that never meet.
function(zemble_add_module name)
  cmake_parse_arguments(MODULE "" "" "SOURCES;LIBRARIES;EXPORTS" ${ARGN})
  get_target_property(library_sources zemble SOURCES)
  list(REMOVE_ITEM library_sources ${MODULE_SOURCES})
  set_property(TARGET zemble PROPERTY SOURCES ${library_sources})

  add_library(${name}_code OBJECT ${MODULE_SOURCES})
  set_target_properties(${name}_code PROPERTIES POSITION_INDEPENDENT_CODE ON UNITY_BUILD OFF)
  target_include_directories(${name}_code PUBLIC
    ${CMAKE_SOURCE_DIR}/src
    ${CMAKE_SOURCE_DIR}/libs/openFrameworks
    ${CMAKE_SOURCE_DIR}/addons/ofxiPhone/src)
  target_compile_options(${name}_code PRIVATE ${ZEMBLE_WARNINGS})
  target_link_libraries(${name}_code PUBLIC ${MODULE_LIBRARIES} Threads::Threads)

  if(NOT ZEMBLE_TREE STREQUAL "fuzz")
    add_library(${name} MODULE)
    target_link_libraries(${name} PRIVATE ${name}_code)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
    if(MODULE_EXPORTS)
      list(JOIN MODULE_EXPORTS "; " exported)
      set(map ${CMAKE_BINARY_DIR}/${name}.map)
      # Rewritten only when it changes: the module relinks only then.
      file(CONFIGURE OUTPUT ${map} CONTENT "{ global: ${exported}; local: *; };\n" @ONLY)
      target_link_options(${name} PRIVATE -Wl,--version-script=${map})
      set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
    endif()
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so"
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    # Whatever links the library is built with the modules it opens.
    add_dependencies(zemble ${name})
  endif()
endfunction()
