# Network transfer and in-memory zip archives: libcurl for HTTP and HTTPS,
# minizip over zlib for the archives of cloud save.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
find_package(ZLIB REQUIRED)
target_link_libraries(zemble PUBLIC PkgConfig::CURL PkgConfig::MINIZIP ZLIB::ZLIB)

# The download probe: runs one download manager over a documents folder until
# its queue is empty, so tests can kill it and start it again.
if(ZEMBLE_TREE STREQUAL "test")
  file(GLOB ZEMBLE_PROBE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/download_probe/*.cpp)
  if(ZEMBLE_PROBE_SOURCES)
    add_executable(download_probe ${ZEMBLE_PROBE_SOURCES})
    target_compile_options(download_probe PRIVATE ${ZEMBLE_WARNINGS})
    target_link_libraries(download_probe PRIVATE zemble)
  endif()
endif()

# The transfer benchmark talks to the loopback test server of the tests.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _zemble_transfer_bench_server)
function(_zemble_transfer_bench_server)
  if(TARGET transfer)
    target_sources(transfer PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/HttpTestServer.cpp)
    target_sources(transfer PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/TempDir.cpp)
    target_sources(transfer PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/TestBounds.cpp)
    target_include_directories(transfer PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()
