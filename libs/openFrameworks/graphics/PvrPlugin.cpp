/*
 * Reads PVR textures into FreeImage without decompressing them. InitPVR fills the plugin table
 * with the callbacks; validatePVR checks the tag, and loadPVR parses the header, derives the
 * payload size from the dimensions and copies the blocks into an 8-bit bitmap. The header values
 * travel with that bitmap as custom tags, which readPvrInfo later reads back under the same keys.
 * The format id saved by InitPVR is shared state, used when loadPVR reports an error.
 */
#include "graphics/PvrPlugin.h"

#include "graphics/FreeImagePluginApi.h"

#include <cstring>

namespace pvr_plugin_detail {

int formatId = -1;

constexpr unsigned kHeaderSize = 52;
constexpr unsigned kTagOffset = 44;
constexpr const char* kWidthKey = "PVR.width";
constexpr const char* kHeightKey = "PVR.height";
constexpr const char* kBppKey = "PVR.bitsPerPixel";
constexpr const char* kFormatKey = "PVR.format";

// Assembles a little-endian word byte by byte, so neither host byte order nor alignment matters:
// 00 01 00 00 gives 256. The casts come before the shifts because a promoted signed int could
// overflow at 24 bits.
uint32_t word(const uint8_t* bytes, unsigned offset)
{
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// A power of two has a single set bit, which side & (side - 1) clears: 8 & 7 is 0, but 12 & 11 is
// 8. Zero would pass that test, hence its own check.
bool goodSide(uint32_t side)
{
    return side != 0 && side <= kPvrMaxSide && (side & (side - 1)) == 0;
}

// Blocks are 4 pixels wide at four bits and 8 at two, with a minimum of two: width 256 gives 64 or
// 32, width 4 gives 2.
uint32_t blocksAcross(uint32_t width, bool fourBit)
{
    uint32_t blocks = fourBit ? width / 4 : width / 8;
    return blocks < 2 ? 2 : blocks;
}

uint32_t blocksDown(uint32_t height)
{
    return height < 8 ? 2 : height / 4;
}

// Stores one 32-bit value under a key. The && chain fixes the order: type, count and length must
// be set before FreeImage_SetTagValue, which relies on them to copy the number.
bool attach(FIBITMAP* bitmap, const char* key, uint32_t value)
{
    FITAG* tag = FreeImage_CreateTag();
    if (tag == nullptr)
        return false;
    DWORD number = value;
    bool ok = FreeImage_SetTagKey(tag, key) && FreeImage_SetTagType(tag, FIDT_LONG) && FreeImage_SetTagCount(tag, 1) &&
              FreeImage_SetTagLength(tag, 4) && FreeImage_SetTagValue(tag, &number) &&
              FreeImage_SetMetadata(FIMD_CUSTOM, bitmap, key, tag);
    // FreeImage_SetMetadata keeps its own copy, so this tag is freed on success and failure alike.
    FreeImage_DeleteTag(tag);
    return ok;
}

// Checks type and length before copying four bytes, so a tag of another shape under the same key
// is rejected and value stays as it was.
bool fetch(FIBITMAP* bitmap, const char* key, uint32_t& value)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_CUSTOM, bitmap, key, &tag) || tag == nullptr)
        return false;
    if (FreeImage_GetTagType(tag) != FIDT_LONG || FreeImage_GetTagLength(tag) != 4 ||
        FreeImage_GetTagValue(tag) == nullptr)
        return false;
    DWORD number = 0;
    std::memcpy(&number, FreeImage_GetTagValue(tag), 4);
    value = number;
    return true;
}

const char* DLL_CALLCONV format()
{
    return "PVR";
}

const char* DLL_CALLCONV description()
{
    return "PVR: Compressed OpenGL texture";
}

const char* DLL_CALLCONV extensions()
{
    return "pvr";
}

// Skips 44 arbitrary bytes, matching kTagOffset; the two must change together.
const char* DLL_CALLCONV regularExpression()
{
    return "^.{44}PVR!";
}

const char* DLL_CALLCONV mimeType()
{
    return "image/pvr";
}

} // namespace pvr_plugin_detail

void DLL_CALLCONV InitPVR(Plugin* plugin, int formatId)
{
    namespace d = pvr_plugin_detail;
    // Kept so that messages from loadPVR carry this plugin's id.
    d::formatId = formatId;
    plugin->format_proc = d::format;
    plugin->description_proc = d::description;
    plugin->extension_proc = d::extensions;
    plugin->regexpr_proc = d::regularExpression;
    plugin->load_proc = loadPVR;
    plugin->validate_proc = validatePVR;
    plugin->mime_proc = d::mimeType;
    plugin->supports_export_bpp_proc = pluginExportDepth32;
    plugin->supports_export_type_proc = pluginExportTypeBitmap;
    plugin->supports_no_pixels_proc = pluginLoadsWithoutPixels;
}

// Consumes the 52 header bytes and does not seek back. A stream shorter than the header is not a
// PVR.
BOOL DLL_CALLCONV validatePVR(FreeImageIO* io, fi_handle handle)
{
    if (io == nullptr || handle == nullptr)
        return FALSE;
    uint8_t header[pvr_plugin_detail::kHeaderSize];
    if (io->read_proc(header, 1, sizeof header, handle) != sizeof header)
        return FALSE;
    return std::memcmp(header + pvr_plugin_detail::kTagOffset, "PVR!", 4) == 0 ? TRUE : FALSE;
}

FIBITMAP* DLL_CALLCONV loadPVR(FreeImageIO* io, fi_handle handle, int, int flags, void*)
{
    namespace d = pvr_plugin_detail;
    if (io == nullptr || handle == nullptr)
        return nullptr;

    uint8_t header[d::kHeaderSize];
    if (io->read_proc(header, 1, sizeof header, handle) != sizeof header) {
        FreeImage_OutputMessageProc(d::formatId, "Can't read header from file");
        return nullptr;
    }
    const uint32_t height = d::word(header, 4);
    const uint32_t width = d::word(header, 8);
    const uint32_t formatWord = d::word(header, 16);
    const uint32_t dataLength = d::word(header, 20);
    const uint32_t bitsPerPixel = d::word(header, 24);
    if (!d::goodSide(width) || !d::goodSide(height)) {
        FreeImage_OutputMessageProc(d::formatId, "Unsupported texture size");
        return nullptr;
    }

    // The format word carries flags above its low byte.
    const bool fourBit = (formatWord & 0xFF) == kPvrFormatPvrtc4;
    const bool headerOnly = (flags & FIF_LOAD_NOPIXELS) != 0;
    // Zero means no pixels are wanted or present, and the bitmap then gets a header without
    // storage. Otherwise the count comes from the dimensions: 256 × 128 at four bits is 64 × 32
    // blocks of 8 bytes, 16384 in all.
    const uint64_t size = headerOnly || dataLength == 0 ? 0 : pvrPayloadSize(width, height, fourBit);

    // Scan lines of 8 × blocks bytes are multiples of four, so the storage has no padding.
    FIBITMAP* bitmap = FreeImage_AllocateHeader(size == 0 ? TRUE : FALSE,
                                                static_cast<int>(8 * d::blocksAcross(width, fourBit)),
                                                static_cast<int>(d::blocksDown(height)), 8, 0, 0, 0);
    // Tags are attached before the payload is read, so header-only bitmaps carry them too. The
    // null test must stay first, since attach needs a bitmap.
    if (bitmap == nullptr || !d::attach(bitmap, d::kWidthKey, width) || !d::attach(bitmap, d::kHeightKey, height) ||
        !d::attach(bitmap, d::kBppKey, bitsPerPixel) || !d::attach(bitmap, d::kFormatKey, formatWord)) {
        if (bitmap != nullptr)
            FreeImage_Unload(bitmap);
        FreeImage_OutputMessageProc(d::formatId, "Memory allocation failed");
        return nullptr;
    }
    if (size == 0)
        return bitmap;

    // The side limit keeps size at 8 MiB or less, so the narrowing cast loses nothing.
    if (io->read_proc(FreeImage_GetBits(bitmap), 1, static_cast<unsigned>(size), handle) != size) {
        FreeImage_Unload(bitmap);
        FreeImage_OutputMessageProc(d::formatId, "Can't read data from file");
        return nullptr;
    }
    return bitmap;
}

uint64_t pvrPayloadSize(uint32_t width, uint32_t height, bool fourBit)
{
    return uint64_t{pvr_plugin_detail::blocksAcross(width, fourBit)} * pvr_plugin_detail::blocksDown(height) * 8;
}

bool readPvrInfo(FIBITMAP* bitmap, PvrInfo& info)
{
    namespace d = pvr_plugin_detail;
    if (bitmap == nullptr)
        return false;
    // Filled locally first, so info is unchanged unless all four tags are found.
    PvrInfo read;
    if (!d::fetch(bitmap, d::kWidthKey, read.width) || !d::fetch(bitmap, d::kHeightKey, read.height) ||
        !d::fetch(bitmap, d::kBppKey, read.bitsPerPixel) || !d::fetch(bitmap, d::kFormatKey, read.formatWord))
        return false;
    info = read;
    return true;
}
