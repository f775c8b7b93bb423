#pragma once

#include <string>

// The MD5 digest of the text's bytes as 32 lower-case hexadecimal characters.
std::string md5Hex(const std::string& text);
