/*
 * Reads the GL framebuffer back as RGBA, then flips and packs it into RGB for the PNG encoder. The
 * size fields are set last, so after a failed capture they are zero and encoding is refused.
 */
#include "platform/host/Screenshot.h"

#include "platform/host/PngImage.h"

#include <GLES/gl.h>

bool Screenshot::capture(int frameWidth, int frameHeight)
{
    width = 0;
    height = 0;
    rgb.clear();
    if (frameWidth <= 0 || frameHeight <= 0)
        return false;
    size_t w = static_cast<size_t>(frameWidth);
    size_t h = static_cast<size_t>(frameHeight);
    std::vector<uint8_t> rgba(w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR)
        return false;
    rgb.resize(w * h * 3);
    // With h = 3, picture row 0 takes GL row 2; each pixel shrinks from four bytes to three.
    for (size_t y = 0; y < h; ++y) {
        // GL rows start at the bottom.
        const uint8_t* from = rgba.data() + (h - 1 - y) * w * 4;
        uint8_t* to = rgb.data() + y * w * 3;
        for (size_t x = 0; x < w; ++x) {
            to[x * 3] = from[x * 4];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
    return true;
}

bool Screenshot::encode(std::string& png) const
{
    return PngImage::encode(width, height, 3, rgb, png);
}
