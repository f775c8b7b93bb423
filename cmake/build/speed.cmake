# Build speed, read before any target is made. Every lever is used only when its
# tool is installed (tools/packages.txt lists them), so a bare machine still builds.

# Compiler cache. test.sh points ccache at the repository root (CCACHE_BASEDIR,
# CCACHE_NOHASHDIR) so that a second clone in another folder hits the objects of
# the first; for that no compile flag may hold the clone's absolute path (the
# test and benchmark folders come from one generated file, BuildPaths.cpp.in).
option(ZEMBLE_CCACHE "Compile through ccache when it is installed" ON)
if(ZEMBLE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(ZEMBLE_CCACHE_PROGRAM ccache)
  if(ZEMBLE_CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${ZEMBLE_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ZEMBLE_CCACHE_PROGRAM})
  endif()
endif()
# Unity batches include their sources by absolute path, and __FILE__ and the
# debug information name them: map the repository root away, so those objects
# are the same from clone to clone too (reports name src/..., relative to it).
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

# A faster linker for the many executables that each link the whole library.
option(ZEMBLE_FAST_LINKER "Link with mold or lld when one is installed" ON)
if(ZEMBLE_FAST_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=mold" ZEMBLE_HAVE_MOLD)
  if(ZEMBLE_HAVE_MOLD)
    add_link_options(-fuse-ld=mold)
  else()
    check_linker_flag(CXX "-fuse-ld=lld" ZEMBLE_HAVE_LLD)
    if(ZEMBLE_HAVE_LLD)
      add_link_options(-fuse-ld=lld)
    endif()
  endif()
endif()

# Unity builds for the libraries of the sanitizer trees: several sources per
# compiler run, so the headers they share are read once. The release tree keeps
# one object per source (its optimiser sees the same units as before).
set(ZEMBLE_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch in the test, tsan and fuzz trees")
function(zemble_unity_build target)
  if(NOT ZEMBLE_TREE STREQUAL "release")
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZEMBLE_UNITY_BATCH_SIZE})
  endif()
endfunction()

# The test executables build in unity batches as well (the release tree builds
# none). Their sources keep fixtures and helpers in anonymous namespaces, which
# g++ flags with -Wsubobject-linkage once a source is included by the batch
# file (it takes the included source for a header): a false alarm here, since
# every batch is its own translation unit, so that one warning is off for them.
set(ZEMBLE_TEST_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch of the test executables in the test and tsan trees")
function(zemble_unity_test_build target)
  if(NOT ZEMBLE_TREE STREQUAL "release")
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZEMBLE_TEST_UNITY_BATCH_SIZE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# Lean debug information in the sanitizer trees: line tables are all that a
# sanitizer report needs for its file and line, and they cost a fraction of
# full debug information to compile and link. The tsan tree is optimised
# lightly (-O1), enough for ThreadSanitizer's speed. ZEMBLE_FULL_DEBUG=ON
# keeps full information for a debugging session.
option(ZEMBLE_FULL_DEBUG "Full debug information in the sanitizer trees" OFF)
if(NOT ZEMBLE_TREE STREQUAL "release" AND NOT ZEMBLE_FULL_DEBUG)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(zemble_line_tables -gline-tables-only)
  else()
    set(zemble_line_tables -g1)
  endif()
  foreach(lang C CXX)
    set(CMAKE_${lang}_FLAGS_DEBUG "${zemble_line_tables}")
    set(CMAKE_${lang}_FLAGS_RELWITHDEBINFO "-O1 ${zemble_line_tables} -DNDEBUG")
  endforeach()
endif()

# The test tree links position-dependent executables: the sanitizers' data for
# each check (about 100 MB in an executable that links the whole library) then
# needs no relocation when a test process starts, so each link writes about a
# third less and a unit test executable runs about 40 % faster. ThreadSanitizer
# needs position-independent executables, so the tsan tree keeps them.
if(ZEMBLE_TREE STREQUAL "test")
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-no-pie" ZEMBLE_HAVE_NO_PIE)
  if(ZEMBLE_HAVE_NO_PIE)
    add_link_options(-no-pie)
  endif()
endif()
