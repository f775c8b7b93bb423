/*
 * Converts between PNG bytes in a string and 8-bit pixel rows, using libpng with memory callbacks.
 * Loading reads the whole file and hands it to the decoder, which brings the colour layouts to
 * four bytes a pixel and fills the public fields only at the end. libpng reports errors by jumping
 * back to the setjmp point, so both directions free their structs and clear their result there.
 */
#include "platform/host/PngImage.h"

#include "platform/host/HostFiles.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

struct PngReadCursor {
    const std::string* bytes;
    size_t offset;
};

void pngImageRead(png_structp png, png_bytep data, png_size_t length)
{
    auto* cursor = static_cast<PngReadCursor*>(png_get_io_ptr(png));
    // png_error jumps out to the decoder's setjmp point, so a short input does not reach the copy.
    if (cursor->offset + length > cursor->bytes->size()) {
        png_error(png, "truncated");
        return;
    }
    std::memcpy(data, cursor->bytes->data() + cursor->offset, length);
    cursor->offset += length;
}

void pngImageWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void pngImageFlush(png_structp) {}

void pngImageQuiet(png_structp, png_const_charp) {}

} // namespace

bool PngImage::decode(const std::string& bytes)
{
    width = 0;
    height = 0;
    rgba.clear();
    // The length is tested first because the signature check reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, pngImageQuiet);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngReadCursor cursor{&bytes, 0};
    // Locals changed after setjmp are volatile or set before it.
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    // setjmp returns 0 at first; a later libpng error comes back here with another value, be it
    // truncated data, an oversized side or the row check below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        width = 0;
        height = 0;
        rgba.clear();
        return false;
    }
    png_set_read_fn(png, &cursor, pngImageRead);
    // Set before the header is read, so an oversized picture fails before the pixel buffer is
    // allocated.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    if (depth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Pictures with neither an alpha channel nor a tRNS chunk get an opaque fourth byte; the
    // others have alpha by now.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Asked after the update call, which applies the conversions to the row size: 100 pixels must
    // give 400 bytes, the spacing of the row pointers.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4)
        png_error(png, "unexpected row size");
    pixels.resize(static_cast<size_t>(w) * h * 4);
    rows.resize(h);
    // The pointers are taken after the resize, which may move the buffer; with w = 100, row 2
    // starts at byte 800.
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels is refused as well.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    width = w;
    height = h;
    rgba.swap(pixels);
    return true;
}

bool PngImage::load(const std::string& path)
{
    std::string bytes;
    if (!HostFiles::readAll(path, bytes)) {
        width = 0;
        height = 0;
        rgba.clear();
        return false;
    }
    return decode(bytes);
}

bool PngImage::encode(uint32_t width, uint32_t height, int channels, const std::vector<uint8_t>& pixels,
                      std::string& out)
{
    out.clear();
    // A 2 x 2 RGB picture needs at least 12 bytes; surplus bytes are ignored.
    if (width == 0 || height == 0 || (channels != 3 && channels != 4) ||
        pixels.size() < static_cast<size_t>(width) * height * static_cast<size_t>(channels))
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, pngImageQuiet);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows(height);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, pngImageWrite, pngImageFlush);
    png_set_IHDR(png, info, width, height, 8, channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(pixels.data() + static_cast<size_t>(y) * width * static_cast<size_t>(channels));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
