# OpenSSL's libcrypto: the MD5 digest and the AES decryption under the codecs.
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
target_link_libraries(zemble PUBLIC PkgConfig::LIBCRYPTO)
