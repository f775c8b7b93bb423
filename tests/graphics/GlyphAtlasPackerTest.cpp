#include "graphics/GlyphAtlasPacker.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GlyphAtlasPacker, SideFromGlyphCountAndSize)
{
    struct Case { int glyphs, size, side; };
    const Case cases[] = {
        {91, 20, 256},  // 91 × 200 = 18200: above 128², below 256²
        {500, 40, 1024},
        {3, 24, 32},
        {0, 24, 32},
        {1, 1, 32},
        {100000, 200, 1024},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlyphAtlasPacker::sideFor(c.glyphs, c.size), c.side) << c.glyphs << " at " << c.size;

    EXPECT_EQ(GlyphAtlasPacker::sideForCell(24, 33), 64);
    EXPECT_EQ(GlyphAtlasPacker::sideForCell(29, 29), 32);
    EXPECT_EQ(GlyphAtlasPacker::sideForCell(30, 2), 64);
    EXPECT_EQ(GlyphAtlasPacker::sideForCell(1021, 5), 1024);
    EXPECT_EQ(GlyphAtlasPacker::sideForCell(1022, 5), 0);
}

namespace {

struct Atlas {
    int side;
    std::vector<unsigned char> pixels;
};

// Packs cells of the given sizes, each filled with its own number, and checks
// that every cell lies inside its atlas border.
std::vector<Atlas> pack(int firstSide, const std::vector<std::pair<int, int>>& cells, int lineHeight,
                        std::vector<GlyphAtlasPacker::Position>* positions = nullptr)
{
    std::vector<Atlas> atlases;
    GlyphAtlasPacker packer([&atlases](int side, const std::vector<unsigned char>& pixels) {
        atlases.push_back({side, pixels});
    });
    packer.begin(firstSide);
    for (size_t i = 0; i < cells.size(); ++i) {
        auto [width, height] = cells[i];
        GlyphAtlasPacker::Position at = packer.reserve(width, height, static_cast<int>(cells.size() - i), lineHeight);
        EXPECT_GE(at.x, 1);
        EXPECT_GE(at.y, 1);
        EXPECT_LE(at.x + width, packer.side() - 2) << "cell " << i;
        EXPECT_LE(at.y + height, packer.side() - 2) << "cell " << i;
        std::vector<unsigned char> cell(static_cast<size_t>(width * height * 2), static_cast<unsigned char>(i + 1));
        packer.copyCell(at, cell.data(), width, height);
        if (positions != nullptr)
            positions->push_back(at);
    }
    packer.end();
    return atlases;
}

} // namespace

TEST(GlyphAtlasPacker, RowsThenNewAtlasWhenFull)
{
    std::vector<GlyphAtlasPacker::Position> at;
    // 32-pixel atlases hold 10 × 10 cells in rows of two, two rows each.
    std::vector<Atlas> atlases = pack(32, std::vector<std::pair<int, int>>(5, {10, 10}), 10, &at);
    ASSERT_EQ(atlases.size(), 2u);
    EXPECT_EQ(atlases[0].side, 32);
    EXPECT_EQ(at[0].x, 1);
    EXPECT_EQ(at[1].x, 11);
    EXPECT_EQ(at[2].x, 1);
    EXPECT_EQ(at[2].y, 11);
    EXPECT_EQ(at[3].y, 11);
    EXPECT_EQ(at[4].atlas, 1);
    EXPECT_EQ(at[4].x, 1);
    EXPECT_EQ(at[4].y, 1);
    // The border stays clear and the cells hold their bytes.
    EXPECT_EQ(atlases[0].pixels[0], 0);
    EXPECT_EQ(atlases[0].pixels[(11 * 32 + 11) * 2], 4);
}

TEST(GlyphAtlasPacker, EveryCellFitsItsAtlas)
{
    // A first atlas too small for its first cell grows before anything is placed.
    std::vector<Atlas> grown = pack(32, {{24, 33}}, 34);
    ASSERT_EQ(grown.size(), 1u);
    EXPECT_EQ(grown[0].side, 64);

    // A cell too large for the started atlas opens one sized for it.
    std::vector<GlyphAtlasPacker::Position> at;
    std::vector<Atlas> split = pack(32, {{12, 14}, {24, 33}, {200, 40}, {8, 8}}, 34, &at);
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[0].side, 32);
    EXPECT_EQ(split[1].side, 64);
    EXPECT_EQ(split[2].side, 256);
    EXPECT_EQ(at[3].atlas, 2);
}
