#pragma once

#include <cstdint>
#include <string>

// Colours are 0xAARRGGBB.

// The text read as a hexadecimal number (leading white space and "0x" allowed);
// `def` for an empty text or one that is not entirely hexadecimal.
uint32_t parseHexColor(const std::string& text, uint32_t def);

// Channel by channel a + (b − a)·t in single precision, truncated toward zero;
// the low 8 bits of each result form the channel. t is not clamped.
uint32_t lerpColor(uint32_t a, uint32_t b, float t);
