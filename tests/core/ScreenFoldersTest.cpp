/*
 * Checks how a screen size picks one of several folders named by width and height, either by
 * aspect ratio alone or by resolution with a pixel scale. Folder names that don't give two usable
 * numbers are passed over, and a result without any match has found set to false. The last test
 * covers the text lists that name fallback folders, a device's shrink list and the shrink factor
 * of each image.
 */
#include "core/ScreenFolders.h"

#include <gtest/gtest.h>

TEST(ScreenFolders, AspectChoice)
{
    struct Case { std::vector<std::string> folders; float w; float h; const char* chosen; };
    // A folder's ratio is compared with the screen's width over height. In the third case 5x4
    // gives 1.25 and 3x4 gives 0.75, both 0.25 away from 1, so the tie rule decides; 15x16 and
    // 9x16 are likewise both 0.1875 away from 0.75.
    const Case cases[] = {
        {{"4x3", "16x9"}, 1136, 640, "16x9"},
        {{"3x4", "4x3"}, 768, 1024, "3x4"},
        {{"5x4", "3x4"}, 1000, 1000, "5x4"},       // equal deviation, square: the larger ratio
        {{"15x16", "9x16"}, 768, 1024, "9x16"},    // equal deviation, portrait: the smaller
        {{"3x2", "5x2"}, 2000, 1000, "5x2"},       // equal deviation, landscape: the larger
        {{"fonts", "0x5", "1024x768"}, 1024, 768, "1024x768"},
    };
    for (const Case& c : cases) {
        AspectFolderChoice choice = chooseAspectFolder(c.folders, c.w, c.h);
        EXPECT_TRUE(choice.found);
        EXPECT_EQ(choice.name, c.chosen);
    }
    AspectFolderChoice sized = chooseAspectFolder({"1024x768", "320x568"}, 1024, 768);
    EXPECT_EQ(sized.width, 1024u);
    EXPECT_EQ(sized.height, 768u);
    EXPECT_FALSE(chooseAspectFolder({"fonts", "0x5", "x4"}, 1024, 768).found);
    EXPECT_FALSE(chooseAspectFolder({}, 1024, 768).found);
}

TEST(ScreenFolders, ResolutionChoice)
{
    struct Case { std::vector<std::string> folders; float w; float h; const char* chosen; float scale; };
    // Folders must first match the 1024x768 design ratio; then the smallest one that covers the
    // screen wins. A screen 1025 wide no longer fits 1024x768, so 2048x1536 is taken. The scale is
    // folder size over design size, 2048 / 1024 = 2, and does not depend on the screen.
    const Case cases[] = {
        {{"2048x1536", "1024x768"}, 1024, 768, "1024x768", 1.0f},
        {{"2048x1536", "1024x768"}, 1025, 768, "2048x1536", 2.0f},
        {{"512x384", "1024x768"}, 2048, 1536, "1024x768", 1.0f},   // all too small: the largest
        {{"1024x770", "2048x1536"}, 1024, 768, "2048x1536", 2.0f}, // 0.0026 off: never chosen
        {{"fonts", "1024x768"}, 1024, 768, "1024x768", 1.0f},
    };
    for (const Case& c : cases) {
        ResolutionFolderChoice choice = chooseResolutionFolder(c.folders, 1024, 768, c.w, c.h);
        ASSERT_TRUE(choice.found) << c.chosen;
        EXPECT_EQ(choice.name, c.chosen);
        EXPECT_FLOAT_EQ(choice.pixelScale, c.scale);
    }
    // Just inside the tolerance: 1025/1024 - 768/768 < 0.002.
    EXPECT_TRUE(chooseResolutionFolder({"1025x768"}, 1024, 768, 10, 10).found);
    // 1027/1024 is about 1.0029, which lies outside the tolerance.
    EXPECT_FALSE(chooseResolutionFolder({"1027x768"}, 1024, 768, 10, 10).found);
    // The pixel scale is the smaller of the two ratios.
    EXPECT_FLOAT_EQ(chooseResolutionFolder({"1025x768"}, 1024, 768, 10, 10).pixelScale, 1.0f);
}

TEST(ScreenFolders, FallbackAndShrinkLists)
{
    // Elements other than Resolution are skipped. A missing upscale counts as 1, and a missing
    // value still makes an entry, with an empty folder.
    std::vector<FallbackEntry> fallback = parseFallbackList(
        "<Fallback><Resolution value=\"a\" upscale=\"2\"/><Resolution value=\"b\"/><Other/>"
        "<Resolution upscale=\"0.5\"/></Fallback>");
    ASSERT_EQ(fallback.size(), 3u);
    EXPECT_EQ(fallback[0].folder, "a");
    EXPECT_FLOAT_EQ(fallback[0].upscale, 2.0f);
    EXPECT_EQ(fallback[1].folder, "b");
    EXPECT_FLOAT_EQ(fallback[1].upscale, 1.0f);
    EXPECT_EQ(fallback[2].folder, "");
    EXPECT_FLOAT_EQ(fallback[2].upscale, 0.5f);
    // Entries count only below a Fallback root; other roots and unreadable text give an empty
    // list.
    EXPECT_TRUE(parseFallbackList("<Other><Resolution value=\"a\"/></Other>").empty());
    EXPECT_TRUE(parseFallbackList("garbage").empty());

    // The device name contains blanks itself, so a line can't be cut at its first blank. Two lines
    // match here: the first wins, and its trailing blanks are dropped.
    const char* devices = "nospace\n  other x.txt\nmy device name list.txt  \nmy device name\tlater.txt\n";
    EXPECT_EQ(findShrinkListFile(devices, "my device name"), "list.txt");
    EXPECT_EQ(findShrinkListFile(devices, "nothing"), "");
    // The factor comes after the last blank, so a path may contain blanks. The line without a
    // factor is left out, and "2x" reads as 2.
    auto shrink = parseShrinkList("images/a b.png 0.5\nbad\nc.png\t2x\n");
    ASSERT_EQ(shrink.size(), 2u);
    EXPECT_EQ(shrink[0].first, "images/a b.png");
    EXPECT_FLOAT_EQ(shrink[0].second, 0.5f);
    EXPECT_EQ(shrink[1].first, "c.png");
    EXPECT_FLOAT_EQ(shrink[1].second, 2.0f);
}
