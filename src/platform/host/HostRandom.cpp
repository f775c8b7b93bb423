/*
 * Formats sixteen bytes from OpenSSL's random generator as text.
 */
#include "platform/host/HostRandom.h"

#include <openssl/rand.h>

namespace HostRandom {

std::string uuid()
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return std::string();
    // Overwrites the version nibble with 4 and the top two bits of byte 8 with binary 10: a random
    // 0xff becomes 0x4f and 0xbf.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0f];
    }
    return text;
}

} // namespace HostRandom
