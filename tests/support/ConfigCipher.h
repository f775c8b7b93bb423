#pragma once

#include <string>

// The stored form of an enciphered configuration value: the text zero-padded
// to whole 16-byte blocks, enciphered with AES-128-CBC (zero IV, no padding)
// under the 16-character `key`, then Base64.
std::string encipherConfigValue(const std::string& plain, const std::string& key);
