// Feeds bytes to the PNG reader (splash pictures come from the bundle).
#include "platform/host/PngImage.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PngImage image;
    if (image.decode(std::string(reinterpret_cast<const char*>(data), size)) &&
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        __builtin_trap();
    return 0;
}
