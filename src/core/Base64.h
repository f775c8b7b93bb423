#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Base64 with the standard alphabet and "=" padding, one line without breaks.
std::string base64Encode(const unsigned char* bytes, uint32_t count);

// Decodes `text` into `out`, writing at most `capacity` bytes, and returns the
// number of bytes written. Decoding stops at the first "=" or at the first
// character outside the alphabet; a last group of k (2 or 3) characters gives
// k - 1 bytes, a single leftover character none. A buffer of
// base64DecodedCapacity(text.size()) bytes always holds the whole result.
size_t base64Decode(const std::string& text, unsigned char* out, size_t capacity);

// floor(3 * length / 4) + 1: the zeroed buffer callers give base64Decode, so
// that the decoded bytes are always followed by a zero byte.
size_t base64DecodedCapacity(size_t textLength);

// Replaces `out` by exactly the decoded bytes (zero bytes included).
void base64DecodeToString(const std::string& text, std::string& out);
