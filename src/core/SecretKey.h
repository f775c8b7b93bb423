#pragma once

#include <string>

// The 16-character key that enciphers the stored configuration values and
// salts the server request signatures. It is a setting: the environment
// variable ZEMBLE_ORIN_SECRET_KEY, when it holds exactly 16 printable ASCII
// characters, else our own default. The key is never logged, written or archived.
class SecretKey {
public:
    static constexpr size_t kLength = 16;
    static constexpr const char* kEnvironmentVariable = "ZEMBLE_ORIN_SECRET_KEY";

    // The key in force, always kLength characters.
    static std::string value();
};
