// Feeds WebP streams to the WebP plugin, full and header-only.
#include "graphics/ofFreeImage.h"

#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ofFreeImage::initialise();
    const auto format = static_cast<FREE_IMAGE_FORMAT>(ofFreeImage::webpFormat());
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // Full decodes only for pictures the header says are small enough to stay fast.
    bool small = false;
    for (int flags : {FIF_LOAD_NOPIXELS, 0}) {
        if (flags == 0 && !small)
            break;
        FIMEMORY* memory =
            FreeImage_OpenMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
        FIBITMAP* bitmap = FreeImage_LoadFromMemory(format, memory, flags);
        if (bitmap != nullptr) {
            if (FreeImage_GetBPP(bitmap) != 32 || FreeImage_GetWidth(bitmap) > 8192 ||
                FreeImage_GetHeight(bitmap) > 8192)
                std::abort();
            small = uint64_t{FreeImage_GetWidth(bitmap)} * FreeImage_GetHeight(bitmap) <= 1024u * 1024u;
            if (FreeImage_HasPixels(bitmap)) {
                // Touch the last pixel of the first and last scan lines.
                const unsigned last = FreeImage_GetWidth(bitmap) * 4 - 1;
                volatile BYTE sink = FreeImage_GetScanLine(bitmap, 0)[last];
                sink = FreeImage_GetScanLine(bitmap, static_cast<int>(FreeImage_GetHeight(bitmap)) - 1)[last];
                (void)sink;
            }
            FreeImage_Unload(bitmap);
        }
        FreeImage_CloseMemory(memory);
    }
    return 0;
}
