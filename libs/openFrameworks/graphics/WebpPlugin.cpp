/*
 * Decodes WebP streams into 32-bit FreeImage bitmaps through libwebp. InitWEBP registers the
 * callbacks and keeps the format id for error messages. loadWEBP measures the rest of the stream,
 * reads it whole into memory, checks the picture's size from its header and then decodes and
 * copies the rows. Each resource is released on every exit: fail frees the stream buffer, while
 * the bitmap and the decoded pixels are freed by loadWEBP itself.
 */
#include "graphics/WebpPlugin.h"

#include "graphics/FreeImagePluginApi.h"

#include <webp/decode.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace webp_plugin_detail {

int formatId = -1;

const char* DLL_CALLCONV format()
{
    return "WEBP";
}

const char* DLL_CALLCONV description()
{
    return "Google WebP image";
}

const char* DLL_CALLCONV extensions()
{
    return "webp";
}

const char* DLL_CALLCONV regularExpression()
{
    return "^RIFF....WEBP";
}

const char* DLL_CALLCONV mimeType()
{
    return "image/webp";
}

// Reports a failure and frees the stream buffer.
FIBITMAP* fail(const char* message, uint8_t* stream)
{
    // Null is fine here, so failures before the buffer exists use this path too.
    std::free(stream);
    FreeImage_OutputMessageProc(formatId, message);
    return nullptr;
}

} // namespace webp_plugin_detail

void DLL_CALLCONV InitWEBP(Plugin* plugin, int formatId)
{
    namespace d = webp_plugin_detail;
    d::formatId = formatId;
    plugin->format_proc = d::format;
    plugin->description_proc = d::description;
    plugin->extension_proc = d::extensions;
    plugin->regexpr_proc = d::regularExpression;
    plugin->load_proc = loadWEBP;
    plugin->validate_proc = validateWEBP;
    plugin->mime_proc = d::mimeType;
    plugin->supports_export_bpp_proc = pluginExportDepth32;
    plugin->supports_export_type_proc = pluginExportTypeBitmap;
    plugin->supports_no_pixels_proc = pluginLoadsWithoutPixels;
}

BOOL DLL_CALLCONV validateWEBP(FreeImageIO* io, fi_handle handle)
{
    if (io == nullptr || handle == nullptr)
        return FALSE;
    uint8_t start[12];
    if (io->read_proc(start, 1, sizeof start, handle) != sizeof start)
        return FALSE;
    // Bytes 4 to 7 hold the RIFF length, which varies by file and is skipped.
    return std::memcmp(start, "RIFF", 4) == 0 && std::memcmp(start + 8, "WEBP", 4) == 0 ? TRUE : FALSE;
}

FIBITMAP* DLL_CALLCONV loadWEBP(FreeImageIO* io, fi_handle handle, int, int flags, void*)
{
    namespace d = webp_plugin_detail;
    if (io == nullptr || handle == nullptr)
        return nullptr;

    // The stream runs from here to its end.
    const long start = io->tell_proc(handle);
    // The start need not be 0: a picture embedded in a larger stream is read from the current
    // position.
    if (start < 0)
        return d::fail("Can't tell current position in the file", nullptr);
    if (io->seek_proc(handle, 0, SEEK_END) != 0)
        return d::fail("Can't seek to the end of the file", nullptr);
    const long end = io->tell_proc(handle);
    if (end < 0)
        return d::fail("Can't tell current position in the file", nullptr);
    // Measuring left the position at the end; without this seek the read below would get nothing.
    if (io->seek_proc(handle, start, SEEK_SET) != 0)
        return d::fail("Can't seek to the begin of the file", nullptr);
    // A negative difference would turn into a huge unsigned size.
    if (end < start)
        return d::fail("Can't detect webp stream", nullptr);
    const uint64_t size = static_cast<uint64_t>(end - start);
    // This bound also makes the later cast of size to unsigned lossless.
    if (size > kWebpMaxStreamBytes)
        return d::fail("WebP stream too large", nullptr);

    // malloc(0) may return null, which would be reported as lack of memory. With one byte, an
    // empty stream goes on to be refused by WebPGetInfo.
    auto* stream = static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
    if (stream == nullptr)
        return d::fail("Memory allocation failed", nullptr);
    if (io->read_proc(stream, 1, static_cast<unsigned>(size), handle) != size)
        return d::fail("Can't read file", stream);

    int width = 0;
    int height = 0;
    // Reads only the header, so oversized pictures are turned away before any pixel memory is
    // allocated.
    if (!WebPGetInfo(stream, size, &width, &height) || width <= 0 || height <= 0)
        return d::fail("Can't detect webp stream", stream);
    if (width > kWebpMaxSide || height > kWebpMaxSide)
        return d::fail("WebP image too large", stream);

    const bool headerOnly = (flags & FIF_LOAD_NOPIXELS) != 0;
    // The masks put red in the lowest byte, matching the R, G, B, A order that WebPDecodeRGBA
    // writes.
    FIBITMAP* bitmap = FreeImage_AllocateHeader(headerOnly ? TRUE : FALSE, width, height, 32, 0x000000FF,
                                                0x0000FF00, 0x00FF0000);
    if (bitmap == nullptr)
        return d::fail("Memory allocation failed", stream);
    if (headerOnly) {
        std::free(stream);
        return bitmap;
    }

    int decodedWidth = 0;
    int decodedHeight = 0;
    uint8_t* pixels = WebPDecodeRGBA(stream, size, &decodedWidth, &decodedHeight);
    // The copy below relies on the decoded size equalling the bitmap's. WebPFree accepts null, so
    // both failures share one path.
    if (pixels == nullptr || decodedWidth != width || decodedHeight != height) {
        WebPFree(pixels);
        FreeImage_Unload(bitmap);
        return d::fail("Can't decode image data", stream);
    }

    // The bitmap's scan lines run bottom-up.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row)
        std::memcpy(FreeImage_GetScanLine(bitmap, height - 1 - row), pixels + rowBytes * row, rowBytes);
    FreeImage_SetTransparent(bitmap, TRUE);

    WebPFree(pixels);
    std::free(stream);
    return bitmap;
}
