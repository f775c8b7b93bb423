// Decodes arbitrary text into a buffer of exactly the documented size, so that
// the address sanitizer catches any write past it.
#include "core/Base64.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t capacity = text.size() * 3 / 4 + 1;
    if (base64DecodedCapacity(text.size()) != capacity)
        abort();
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[capacity]());
    size_t written = base64Decode(text, buffer.get(), capacity);
    if (written >= capacity || buffer[capacity - 1] != 0)
        abort(); // the decoded bytes are always followed by the zero byte
    std::string decoded;
    base64DecodeToString(text, decoded);
    if (decoded.size() != written)
        abort();
    // Encoding the decoded bytes gives the valid prefix of the text back.
    std::string again;
    base64DecodeToString(base64Encode(reinterpret_cast<const unsigned char*>(decoded.data()),
                                      static_cast<uint32_t>(decoded.size())), again);
    if (again != decoded)
        abort();
    return 0;
}
