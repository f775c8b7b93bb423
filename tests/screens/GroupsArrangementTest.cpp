// The arrangement rules of the portrait groups screen, as tables.
#include "screens/GroupsArrangement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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
    ga::PaneFrames eight = ga::pane(std::vector<float>(8, 48.0f), field, true, 48, 48);
    const int top = static_cast<int>(72 + (424 - 6 * 48) * 0.5f);
    EXPECT_EQ(eight.header, ofRectangle(0, top + (6 * 48 - 96) / 2, 96, 96));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(eight.pictures[k], ofRectangle(96, top + 48 * k, 48, 48)) << k;
    // The seventh and eighth stand above the header, in its column.
    EXPECT_EQ(eight.pictures[6], ofRectangle(48, top, 48, 48));
    EXPECT_EQ(eight.pictures[7], ofRectangle(48, top + 48, 48, 48));
    ga::PaneFrames twelve = ga::pane(std::vector<float>(12, 48.0f), field, false, 48, 48);
    EXPECT_FLOAT_EQ(twelve.header.x, 48 + 224 - 48);
    EXPECT_FLOAT_EQ(twelve.pictures[0].x, 48 + 224 - 48 - 48);
    EXPECT_FLOAT_EQ(twelve.pictures[8].y, top + 4 * 48);
    EXPECT_FLOAT_EQ(twelve.pictures[10].y, 0);
    EXPECT_FLOAT_EQ(twelve.pictures[11].y, 0);
    EXPECT_FLOAT_EQ(twelve.pictures[11].x, twelve.header.x);
}

// Names that wrap below their tiles: the column's pictures stand as far
// apart as the lowest name reaches, where the field's height takes the
// column so; the header stays centred beside it.
TEST(GroupsArrangement, APaneColumnMakesRoomForNamesBelowItsTiles)
{
    const ofRectangle field(48, 72, 224, 384);
    struct Case {
        int count;
        float reach;
        float step;
    };
    // Three pictures take a reach of 72.5 whole, five a reach of 76, less the
    // 3 units of the next tile's rim a name may reach into; a reach within
    // the tile changes nothing.
    for (const Case& c : {Case{3, 72.5f, 70.0f}, Case{5, 76.0f, 73.0f}, Case{3, 60.0f, 64.0f}}) {
        ga::PaneFrames frames = ga::pane(std::vector<float>(c.count, c.reach), field, true, 48, 64);
        const float colH = c.step * static_cast<float>(c.count);
        const int top = static_cast<int>(72 + (384 - colH) * 0.5f);
        for (int k = 0; k < c.count; ++k)
            EXPECT_EQ(frames.pictures[k], ofRectangle(96, top + c.step * k, 48, 64)) << c.count << " " << k;
        EXPECT_EQ(frames.header, ofRectangle(0, top + (static_cast<int>(colH) - 128) / 2, 96, 128)) << c.count;
    }
}

// A full column has no room to spread: each picture takes the room its own
// name needs, from the field's top, and those the column cannot hold stand
// in the header's column, above the header (clear of it), then below it.
// Without room even there they stand a tile apart.
TEST(GroupsArrangement, AFullPaneGivesEachNameItsRoomAndTheRestStandBesideTheHeader)
{
    const ofRectangle field(48, 72, 224, 384);
    const ofRectangle header(224, 72 + 128, 96, 128);
    struct Case {
        const char* name;
        std::vector<float> reaches;
        std::vector<ofRectangle> expected;
    };
    const std::vector<Case> cases = {
        // Six, one of them three lines long (a name reaching 73, 3 of them
        // into the next tile's rim): 390 units of column in 384.
        {"six",
         {64, 64, 73, 64, 64, 64},
         {{176, 72, 48, 64}, {176, 136, 48, 64}, {176, 200, 48, 64}, {176, 270, 48, 64}, {176, 334, 48, 64},
          {224, 72, 48, 64}}},
        // Five whose names reach 90: four in the column 87 apart, one above
        // the header.
        {"five",
         {90, 90, 90, 90, 90},
         {{176, 72, 48, 64}, {176, 159, 48, 64}, {176, 246, 48, 64}, {176, 333, 48, 64}, {224, 72, 48, 64}}},
        // Eight, two of them long: the column holds five, the header's column
        // two above the header and one below.
        {"eight",
         {64, 80, 64, 80, 64, 64, 64, 70},
         {{176, 72, 48, 64}, {176, 136, 48, 64}, {176, 213, 48, 64}, {176, 277, 48, 64}, {176, 354, 48, 64},
          {224, 72, 48, 64}, {224, 136, 48, 64}, {224, 328, 48, 64}}},
        // Nine: the column full of one-line names, a long one above the header
        // and two below it, the last name hanging below the field's foot as
        // in a column a tile apart.
        {"nine",
         {64, 64, 64, 64, 64, 64, 72, 64, 70},
         {{176, 72, 48, 64}, {176, 136, 48, 64}, {176, 200, 48, 64}, {176, 264, 48, 64}, {176, 328, 48, 64},
          {176, 392, 48, 64}, {224, 72, 48, 64}, {224, 328, 48, 64}, {224, 392, 48, 64}}},
    };
    for (const Case& c : cases) {
        const ga::PaneFrames frames = ga::pane(c.reaches, field, false, 48, 64);
        EXPECT_EQ(frames.header, header) << c.name;
        ASSERT_EQ(frames.pictures.size(), c.expected.size()) << c.name;
        for (size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_EQ(frames.pictures[k], c.expected[k]) << c.name << " " << k;
    }
    // Ten whose names all reach 90 have no room: a tile apart, six in the
    // column.
    const ga::PaneFrames crowded = ga::pane(std::vector<float>(10, 90.0f), field, false, 48, 64);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(crowded.pictures[k], ofRectangle(176, 72 + 64 * k, 48, 64)) << k;
    EXPECT_EQ(crowded.pictures[6], ofRectangle(224, 72, 48, 64));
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
