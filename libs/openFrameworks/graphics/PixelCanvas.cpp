/*
 * Draws one 32-bit canvas onto another with an optional source rectangle and tint. A blit first
 * trims the rectangle to the source, then clips the result to the destination, and only then loops
 * over pixels, tinting each source pixel before blending it over the existing one. The loop has no
 * bounds checks of its own and depends on both trimming steps.
 */
#include "graphics/PixelCanvas.h"

#include <cmath>
#include <new>

namespace pixel_canvas_detail {

// Converting an out-of-range float to int is undefined, so the limits are the largest float
// magnitude below 2³¹. NaN fails the first comparison and becomes 0. The low result is one above
// the smallest int, so it can still be negated.
int clampToInt(float value)
{
    if (!(value > -2147483520.0f))
        return value != value ? 0 : -2147483647;
    if (value > 2147483520.0f)
        return 2147483647;
    return static_cast<int>(value);
}

uint32_t tintPixel(uint32_t s, uint32_t tint)
{
    // White must return early to keep pixels exact, because dividing by 256 loses a little: 255 ×
    // 255 / 256 is 254.
    if (tint == 0xFFFFFFFFu)
        return s;
    const uint32_t tintAlpha = tint >> 24;
    if (tintAlpha == 0)
        return 0;
    // The tint is 0xAARRGGBB; the pixel holds red in its low byte.
    const uint32_t tr = (tint >> 16) & 0xFF;
    const uint32_t tg = (tint >> 8) & 0xFF;
    const uint32_t tb = tint & 0xFF;
    const uint32_t r = ((s & 0xFF) * tr / 256) * tintAlpha / 256;
    const uint32_t g = (((s >> 8) & 0xFF) * tg / 256) * tintAlpha / 256;
    const uint32_t b = (((s >> 16) & 0xFF) * tb / 256) * tintAlpha / 256;
    const uint32_t a = (s >> 24) * tintAlpha / 256;
    return r | g << 8 | b << 16 | a << 24;
}

// Source-over blending with colours not premultiplied by alpha; f is 255 times the resulting
// alpha. A channel of 200 at alpha 128 over 100 at alpha 255 gives f = 65025, alpha 255 and
// channel 150.
uint32_t over(uint32_t s, uint32_t d)
{
    const uint32_t as = s >> 24;
    if (as == 0)
        return d;
    const uint32_t ad = d >> 24;
    if (ad == 0)
        return s;
    const uint32_t k = 255 - as;
    const uint32_t f = as * 255 + k * ad;
    uint32_t result = (f / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t cs = (s >> shift) & 0xFF;
        const uint32_t cd = (d >> shift) & 0xFF;
        result |= ((cd * ad * k + cs * as * 255) / f) << shift;
    }
    return result;
}

} // namespace pixel_canvas_detail

PixelCanvas::PixelCanvas(int width, int height)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), owned_(true)
{
    // A failed allocation leaves a null pointer and a zero size, which blit treats as nothing to
    // draw.
    pixels_ = new (std::nothrow) uint32_t[static_cast<size_t>(width_) * height_ + 1];
    if (pixels_ == nullptr)
        width_ = height_ = 0;
}

PixelCanvas::PixelCanvas(int width, int height, uint32_t* pixels)
    : width_(pixels != nullptr && width > 0 ? width : 0), height_(pixels != nullptr && height > 0 ? height : 0),
      pixels_(pixels)
{
}

PixelCanvas::~PixelCanvas()
{
    if (owned_)
        delete[] pixels_;
}

void PixelCanvas::blit(int x, int y, const PixelCanvas& source, const ofRectangle* sourceRect, uint32_t tint)
{
    namespace d = pixel_canvas_detail;
    int64_t dx = x;
    int64_t dy = y;
    int sx = 0;
    int sy = 0;
    int w = source.width_;
    int h = source.height_;
    if (sourceRect != nullptr) {
        sx = d::clampToInt(sourceRect->x);
        sy = d::clampToInt(sourceRect->y);
        w = d::clampToInt(sourceRect->width);
        h = d::clampToInt(sourceRect->height);
        // Keep the rectangle inside the source canvas.
        if (sx < 0) {
            // Cutting off the part left of the source moves the destination equally, so the
            // remaining pixels keep their place: start -3, width 10 and x 5 become start 0, width
            // 7 and x 8.
            w = w > 0 ? w + sx : w;
            dx -= sx;
            sx = 0;
        }
        if (sy < 0) {
            h = h > 0 ? h + sy : h;
            dy -= sy;
            sy = 0;
        }
        if (sx > source.width_)
            sx = source.width_;
        if (sy > source.height_)
            sy = source.height_;
        if (w > source.width_ - sx)
            w = source.width_ - sx;
        if (h > source.height_ - sy)
            h = source.height_ - sy;
    }
    if (w <= 0 || h <= 0 || pixels_ == nullptr || source.pixels_ == nullptr)
        return;

    // Clip against this canvas, in 64 bits so that far positions cannot overflow.
    int64_t cw = w;
    int64_t ch = h;
    // Past this test, the amounts cut below are no larger than the rectangle, so they fit an int.
    // A rectangle that merely touches an edge passes but ends up with a zero extent, and the loops
    // do nothing.
    if (dx + cw < 0 || dx > width_ || dy + ch < 0 || dy > height_)
        return;
    if (dx < 0) {
        sx += static_cast<int>(-dx);
        cw += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy += static_cast<int>(-dy);
        ch += dy;
        dy = 0;
    }
    if (cw > width_ - dx)
        cw = width_ - dx;
    if (ch > height_ - dy)
        ch = height_ - dy;

    for (int64_t row = 0; row < ch; ++row) {
        const uint32_t* from = source.pixels_ + (static_cast<size_t>(sy) + row) * source.width_ + sx;
        uint32_t* to = pixels_ + (static_cast<size_t>(dy) + row) * width_ + dx;
        for (int64_t col = 0; col < cw; ++col)
            to[col] = d::over(d::tintPixel(from[col], tint), to[col]);
    }
}
