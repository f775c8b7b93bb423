/*
 * Keeps one atlas in memory with a cursor that moves right along a row and then down by the
 * tallest cell of that row. The order of use is begin, then reserve followed by copyCell for each
 * cell, then end. Finished pixels leave only through the callback, before the buffer is reused for
 * the next atlas.
 */
#include "graphics/GlyphAtlasPacker.h"

#include <algorithm>
#include <cstring>

int GlyphAtlasPacker::sideFor(int glyphs, int size)
{
    // For 100 glyphs of size 20 the area is 100 × 200 = 20000; 128² = 16384 is still within it, so
    // the side becomes 256.
    long long area = static_cast<long long>(glyphs) * ((static_cast<long long>(size) * size) / 2);
    int side = 16;
    do {
        side *= 2;
    } while (side < kMaxSide && static_cast<long long>(side) * side <= area);
    return side;
}

int GlyphAtlasPacker::sideForCell(int width, int height)
{
    // Cells start at 1 and must end by side - 2, hence the 3: a 29-pixel cell fits a side of 32, a
    // 30-pixel one needs 64.
    int need = std::max(width, height) + 3;
    if (need > kMaxSide)
        return 0;
    int side = 32;
    while (side < need)
        side *= 2;
    return side;
}

void GlyphAtlasPacker::startAtlas(int side)
{
    side_ = side;
    pixels_.assign(static_cast<size_t>(side) * static_cast<size_t>(side) * 2u, 0);
    x_ = 1;
    y_ = 1;
    cellsInAtlas_ = 0;
    open_ = true;
}

void GlyphAtlasPacker::begin(int side)
{
    atlas_ = 0;
    rowHeight_ = 0;
    startAtlas(side);
}

GlyphAtlasPacker::Position GlyphAtlasPacker::reserve(int width, int height, int remainingGlyphs, int lineHeight)
{
    if (x_ + width > side_ - 2) {
        x_ = 1;
        y_ += rowHeight_;
        rowHeight_ = 0;
    }
    if (x_ + width > side_ - 2 || y_ + height > side_ - 2) {
        int needed = sideForCell(width, height);
        if (cellsInAtlas_ == 0) {
            // Nothing placed yet: grow this atlas to hold the cell.
            startAtlas(std::max(side_, needed));
        } else {
            end();
            // The row height carries over to the new atlas.
            startAtlas(std::max(sideFor(remainingGlyphs, lineHeight), needed));
            ++atlas_;
        }
    }
    return Position{x_, y_, atlas_};
}

void GlyphAtlasPacker::copyCell(const Position& position, const unsigned char* cell, int width, int height)
{
    size_t rowBytes = static_cast<size_t>(width) * 2u;
    for (int row = 0; row < height; ++row) {
        size_t target = (static_cast<size_t>(position.y + row) * static_cast<size_t>(side_) +
                         static_cast<size_t>(position.x)) * 2u;
        std::memcpy(pixels_.data() + target, cell + static_cast<size_t>(row) * rowBytes, rowBytes);
    }
    // Only here does the cursor advance, so reserving twice without copying gives the same place
    // again.
    x_ += width;
    rowHeight_ = std::max(rowHeight_, height);
    ++cellsInAtlas_;
}

void GlyphAtlasPacker::end()
{
    // The flag limits the callback to one call per started atlas, even if end is repeated.
    if (!open_)
        return;
    open_ = false;
    if (finish_)
        finish_(side_, pixels_);
}
