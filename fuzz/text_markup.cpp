// Arbitrary bytes through the text engine with the fixed-advance font: markup
// reading, word wrap at widths 0 to 500 and layout into a canvas. The text is
// an exact-size copy, so a read past its end is caught.
#include "../tests/support/FixedAdvanceFont.h"
#include "graphics/PixelCanvas.h"
#include "ui/TextEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static FixedAdvanceFont* font = new FixedAdvanceFont;
    static PixelCanvas* canvas = new PixelCanvas(4, 4);
    const int width = static_cast<int>((data[0] | (data[1] << 8)) % 501);
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    TextMarkers markers;
    std::string plain = parseTextMarkup(text, 0xFF102030u, markers);
    if (plain.size() > text.size())
        std::abort();
    for (const TextMarker& marker : markers) {
        if (marker.position > plain.size())
            std::abort();
    }
    int outWidth = -1;
    int outHeight = -1;
    std::string wrapped = wrapTextToWidth(*font, text, width, 0, &outWidth, &outHeight);
    if (width >= 1 && (outWidth < 0 || outHeight < 0))
        std::abort();
    TextRuns runs = layoutTextRuns(*font, canvas, ofRectangle(0, 0, static_cast<float>(width), 300), text, true,
                                   0xFFFFFFFFu, 0, (static_cast<unsigned>(data[0]) << 4) | 0x200u);
    size_t textBytes = 0;
    for (const TextRun& run : runs)
        textBytes += run.text.size();
    if (textBytes > wrapped.size() + text.size())
        std::abort();
    return 0;
}
