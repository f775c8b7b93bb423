#pragma once

#include <functional>
#include <vector>

// Packs glyph cells row by row into square luminance-alpha atlases (two bytes a
// pixel) inside a one-pixel border. Every atlas is large enough for each cell
// placed in it: an atlas that is still empty grows to hold its first cell, and a
// cell that no longer fits starts a new atlas sized for it.
class GlyphAtlasPacker {
public:
    static constexpr int kMaxSide = 1024;
    // A cell needs the border on both sides plus one pixel.
    static constexpr int kMaxCell = kMaxSide - 3;

    struct Position {
        int x = 0;
        int y = 0;
        int atlas = 0;
    };

    // Called with each finished atlas: its side and its side * side * 2 bytes.
    using FinishAtlas = std::function<void(int side, const std::vector<unsigned char>& pixels)>;

    explicit GlyphAtlasPacker(FinishAtlas finish) : finish_(std::move(finish)) {}

    // The side for `glyphs` glyphs of `size` pixels: doubled from 16 while below
    // the largest side and side² ≤ glyphs × floor(size² / 2); from 32 to 1024.
    static int sideFor(int glyphs, int size);
    // The smallest power-of-two side (at least 32) that holds a cell; 0 when
    // none does.
    static int sideForCell(int width, int height);

    // Starts the first atlas.
    void begin(int side);
    // Finds room for a cell, finishing the current atlas and starting the next
    // one (sized from the glyphs still to place and the line height) when the
    // cell does not fit. The cell must not exceed kMaxCell.
    Position reserve(int width, int height, int remainingGlyphs, int lineHeight);
    // Copies a reserved cell (width * height * 2 bytes) and moves past it.
    void copyCell(const Position& position, const unsigned char* cell, int width, int height);
    // Finishes the current atlas.
    void end();

    int side() const { return side_; }

private:
    void startAtlas(int side);

    FinishAtlas finish_;
    std::vector<unsigned char> pixels_;
    int side_ = 0;
    int atlas_ = 0;
    int x_ = 1;
    int y_ = 1;
    int rowHeight_ = 0;
    int cellsInAtlas_ = 0;
    bool open_ = false;
};
