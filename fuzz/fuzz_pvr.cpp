// Feeds PVR texture files to the PVR plugin (full and header-only loads) and,
// when the plugin takes them, to the image layer, which checks the payload and
// decodes 4-bit PVRTC data on the CPU.
#include "graphics/ofFreeImage.h"
#include "graphics/ofImage.h"
#include "graphics/PvrPlugin.h"

#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ofFreeImage::initialise();
    const auto format = static_cast<FREE_IMAGE_FORMAT>(ofFreeImage::pvrFormat());
    std::string bytes(reinterpret_cast<const char*>(data), size);

    bool loaded = false;
    for (int flags : {0, FIF_LOAD_NOPIXELS}) {
        FIMEMORY* memory =
            FreeImage_OpenMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
        FIBITMAP* bitmap = FreeImage_LoadFromMemory(format, memory, flags);
        if (bitmap != nullptr) {
            PvrInfo info;
            if (!readPvrInfo(bitmap, info))
                std::abort();
            if (FreeImage_HasPixels(bitmap)) {
                // The storage is exactly the payload the header describes.
                const uint64_t payload = uint64_t{FreeImage_GetPitch(bitmap)} * FreeImage_GetHeight(bitmap);
                if (payload != pvrPayloadSize(info.width, info.height, (info.formatWord & 0xFF) == kPvrFormatPvrtc4))
                    std::abort();
                // The image layer decodes on the CPU: keep that to fast sizes.
                loaded = uint64_t{info.width} * info.height <= 1024u * 1024u;
            }
            FreeImage_Unload(bitmap);
        }
        FreeImage_CloseMemory(memory);
    }

    if (loaded) {
        ofImage image;
        image.setUseTexture(false);
        if (image.loadImage("fuzz.pvr", bytes, false) == OF_IMAGE_LOADED) {
            const ImagePixels& store = image.getPixelStore();
            if (store.size != static_cast<size_t>(store.width) * store.height * 4)
                std::abort();
        }
    }
    return 0;
}
