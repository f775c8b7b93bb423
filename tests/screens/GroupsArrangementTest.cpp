// The arrangement rules of the portrait groups screen, as tables.
#include "screens/GroupsArrangement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ga = groups_arrangement;

TEST(GroupsArrangement, GridAndColumnShapes)
{
    struct Case {
        int n;
        int columns;
        float scale;
    };
    for (const Case& c : {Case{1, 1, 0.7f}, Case{4, 1, 0.7f}, Case{5, 2, 0.6f}, Case{8, 2, 0.6f}, Case{9, 3, 0.6f},
                          Case{15, 3, 0.6f}, Case{16, 4, 0.6f}, Case{19, 4, 0.6f}, Case{20, 4, 0.5f},
                          Case{40, 4, 0.5f}}) {
        ga::Shape shape = ga::gridShape(c.n);
        EXPECT_EQ(shape.columns, c.columns) << c.n;
        EXPECT_FLOAT_EQ(shape.scale, c.scale) << c.n;
    }
    for (const Case& c : {Case{4, 1, 0.7f}, Case{5, 2, 0.6f}, Case{10, 2, 0.6f}, Case{11, 2, 0.5f},
                          Case{12, 2, 0.5f}, Case{13, 3, 0.5f}, Case{18, 3, 0.5f}, Case{19, 3, 0.42f}}) {
        ga::Shape shape = ga::columnsShape(c.n);
        EXPECT_EQ(shape.columns, c.columns) << c.n;
        EXPECT_FLOAT_EQ(shape.scale, c.scale) << c.n;
    }
}

TEST(GroupsArrangement, GridFillsColumnsAndCentresTheLastOne)
{
    const ofRectangle field(0, 0, 400, 600);
    // 5 groups of 100 at 0.6: two columns of 60, three then two centred.
    std::vector<ofRectangle> frames = ga::grid(5, field, 100, 100);
    ASSERT_EQ(frames.size(), 5u);
    const float x0 = (400 - 2 * 60) * 0.5f;
    EXPECT_FLOAT_EQ(frames[0].x, x0);
    EXPECT_FLOAT_EQ(frames[0].y, (600 - 180) / 2);
    EXPECT_FLOAT_EQ(frames[2].y, (600 - 180) / 2 + 120);
    EXPECT_FLOAT_EQ(frames[3].x, x0 + 60);
    EXPECT_FLOAT_EQ(frames[3].y, (600 - 120) / 2);
    EXPECT_FLOAT_EQ(frames[4].y, (600 - 120) / 2 + 60);
    EXPECT_FLOAT_EQ(frames[4].width, 60);
    // 4 groups: one column at 0.7.
    frames = ga::grid(4, field, 100, 100);
    for (const ofRectangle& f : frames)
        EXPECT_FLOAT_EQ(f.x, static_cast<int>((400 - 70) * 0.5f));
    // Beside a pane: the right edge.
    frames = ga::columns(11, field, false, 100, 100);
    EXPECT_FLOAT_EQ(frames[0].x, 400 - 2 * 50);
    EXPECT_FLOAT_EQ(ga::columns(11, field, true, 100, 100)[0].x, 0);
}

TEST(GroupsArrangement, PanesPlaceSixInTheColumnAndTheRestAroundTheHeader)
{
    const ofRectangle field(48, 72, 224, 424);
    ga::PaneFrames eight = ga::pane(8, field, true, 48, 48, 48);
    const int top = static_cast<int>(72 + (424 - 6 * 48) * 0.5f);
    EXPECT_EQ(eight.header, ofRectangle(0, top + (6 * 48 - 96) / 2, 96, 96));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(eight.pictures[k], ofRectangle(96, top + 48 * k, 48, 48)) << k;
    // The seventh and eighth stand above the header, in its column.
    EXPECT_EQ(eight.pictures[6], ofRectangle(48, top, 48, 48));
    EXPECT_EQ(eight.pictures[7], ofRectangle(48, top + 48, 48, 48));
    ga::PaneFrames twelve = ga::pane(12, field, false, 48, 48, 48);
    EXPECT_FLOAT_EQ(twelve.header.x, 48 + 224 - 48);
    EXPECT_FLOAT_EQ(twelve.pictures[0].x, 48 + 224 - 48 - 48);
    EXPECT_FLOAT_EQ(twelve.pictures[8].y, top + 4 * 48);
    EXPECT_FLOAT_EQ(twelve.pictures[10].y, 0);
    EXPECT_FLOAT_EQ(twelve.pictures[11].y, 0);
    EXPECT_FLOAT_EQ(twelve.pictures[11].x, twelve.header.x);
}

// Names that wrap below their tiles: the column's pictures stand as far
// apart as the lowest name reaches, as far as the field's height takes the
// column; the header stays centred beside it.
TEST(GroupsArrangement, APaneColumnMakesRoomForNamesBelowItsTiles)
{
    const ofRectangle field(48, 72, 224, 384);
    struct Case {
        int count;
        float reach;
        float step;
    };
    // Three pictures take a reach of 72.5 whole; six fill the field's 384 at
    // 64 a picture, so no name gets more room there; a reach within the
    // tile changes nothing.
    for (const Case& c : {Case{3, 72.5f, 73.0f}, Case{5, 90.0f, 76.0f}, Case{6, 73.0f, 64.0f}, Case{3, 60.0f, 64.0f}}) {
        ga::PaneFrames frames = ga::pane(c.count, field, true, 48, 64, c.reach);
        const float colH = c.step * static_cast<float>(c.count);
        const int top = static_cast<int>(72 + (384 - colH) * 0.5f);
        for (int k = 0; k < c.count; ++k)
            EXPECT_EQ(frames.pictures[k], ofRectangle(96, top + c.step * k, 48, 64)) << c.count << " " << k;
        EXPECT_EQ(frames.header, ofRectangle(0, top + (static_cast<int>(colH) - 128) / 2, 96, 128)) << c.count;
    }
}

TEST(GroupsArrangement, OffscreenSplitsTheIconsLeftAndRight)
{
    const ofRectangle field(0, 0, 320, 568);
    const ofRectangle screen(0, 0, 320, 568);
    for (int n : {1, 4, 5, 9}) {
        std::vector<ofRectangle> frames = ga::offscreen(n, field, screen, 100, 100);
        ASSERT_EQ(frames.size(), static_cast<size_t>(n));
        const int half = (n + 1) / 2;
        for (int i = 0; i < n; ++i) {
            if (i < half)
                EXPECT_LE(frames[i].x + frames[i].width, screen.x) << n << " " << i;
            else
                EXPECT_GE(frames[i].x, screen.x + screen.width) << n << " " << i;
        }
    }
}
