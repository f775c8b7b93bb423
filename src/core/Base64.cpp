/*
 * Converts bytes to Base64 text and back by collecting bits in a 32-bit group. Encoding takes
 * three bytes at a time and cuts them into four 6-bit indexes into the alphabet; decoding shifts
 * four such values together and takes the three bytes out again. Both handle a shorter last group
 * separately. `base64DecodeToString` sizes its buffer with `base64DecodedCapacity`, so the
 * capacity check in `base64Decode` cuts nothing off there.
 */
#include "core/Base64.h"

#include <vector>

namespace {

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character, or -1 for any other byte.
int base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string base64Encode(const unsigned char* bytes, uint32_t count)
{
    std::string text;
    if (bytes == nullptr || count == 0)
        return text;
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((static_cast<size_t>(count) + 2) / 3 * 4);
    uint32_t i = 0;
    for (; i + 3 <= count; i += 3) {
        // The first byte lands in the top bits. "Man" makes 0x4D616E, whose indexes 19, 22, 5 and
        // 46 give "TWFu".
        uint32_t group = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        text += kBase64Alphabet[(group >> 18) & 63];
        text += kBase64Alphabet[(group >> 12) & 63];
        text += kBase64Alphabet[(group >> 6) & 63];
        text += kBase64Alphabet[group & 63];
    }
    uint32_t rest = count - i;
    if (rest > 0) {
        // The absent bytes count as zero bits. A single "M" gives the indexes 19 and 16, then two
        // padding signs: "TQ==".
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (rest == 2)
            group |= uint32_t(bytes[i + 1]) << 8;
        text += kBase64Alphabet[(group >> 18) & 63];
        text += kBase64Alphabet[(group >> 12) & 63];
        text += rest == 2 ? kBase64Alphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

size_t base64Decode(const std::string& text, unsigned char* out, size_t capacity)
{
    if (out == nullptr)
        return 0;
    size_t written = 0;
    // Bytes past the capacity are dropped without an error, so the returned count covers just what
    // was stored.
    auto put = [&](unsigned char byte) {
        if (written < capacity)
            out[written++] = byte;
    };
    uint32_t group = 0;
    int filled = 0;
    for (unsigned char c : text) {
        int value = base64Value(c);
        if (value < 0)
            break; // "=", white space, bytes above 127 and any other character end the text
        group = (group << 6) | uint32_t(value);
        if (++filled == 4) {
            put(static_cast<unsigned char>(group >> 16));
            put(static_cast<unsigned char>(group >> 8));
            put(static_cast<unsigned char>(group));
            group = 0;
            filled = 0;
        }
    }
    // Two characters carry 12 bits, of which the low 4 are padding; three carry 18 bits with 2 of
    // padding. The shifts discard those bits.
    if (filled == 2) {
        put(static_cast<unsigned char>(group >> 4));
    } else if (filled == 3) {
        put(static_cast<unsigned char>(group >> 10));
        put(static_cast<unsigned char>(group >> 2));
    }
    return written;
}

size_t base64DecodedCapacity(size_t textLength)
{
    // Dividing before multiplying keeps long lengths from overflowing. Length 7 gives 3 + 2 + 1 =
    // 6, room for five bytes and the closing zero.
    return textLength / 4 * 3 + (textLength % 4) * 3 / 4 + 1;
}

void base64DecodeToString(const std::string& text, std::string& out)
{
    std::vector<unsigned char> buffer(base64DecodedCapacity(text.size()), 0);
    size_t written = base64Decode(text, buffer.data(), buffer.size());
    out.assign(reinterpret_cast<const char*>(buffer.data()), written);
}
