// Group icons and colours from a figure description over the image cache.
#include "ImageCacheTestSupport.h"

#include "graphics/HeadlessFrame.h"
#include "graphics/ScalingImage.h"
#include "resources/GroupImagesManager.h"

#include <gtest/gtest.h>

namespace {

class GroupImages : public HeadlessFrame {};

// Gives 0 both for an entry without references and for a name that has no entry, so a purged sheet
// and a released one look alike here.
unsigned references(ImageCacheEnvironment& env, const std::string& name)
{
    ImageManager::EntryInfo info;
    return env.entry(name, 0, info) ? static_cast<unsigned>(info.refCount) : 0u;
}

} // namespace

TEST_F(GroupImages, RegionsColoursSheetsAndReferences)
{
    ImageCacheEnvironment env;
    {
        // The inner block ends the manager's life while the cache is still there to be asked about
        // its references.
        GroupImagesManager groups;
        EXPECT_FALSE(groups.isLoaded());
        groups.load(env.application().getResolutionPath("groups/groups.xml", 0));
        EXPECT_TRUE(groups.isLoaded());

        // 96-pixel cells at pixel scale 2.
        const ImageRegion water = groups.getGroupRegion("Water");
        ASSERT_NE(water.getImage(), nullptr);
        // Water is in column 1: 96 pixels from the left become 48 design units, and the cell's 96
        // pixels become 48 as well.
        EXPECT_EQ(water.getRect(), ofRectangle(48, 0, 48, 48));
        EXPECT_FLOAT_EQ(groups.getMaxImageWidth(), 48.0f);
        EXPECT_FLOAT_EQ(groups.getMaxImageHeight(), 48.0f);
        // Fire and Water share "a.png", held once.
        EXPECT_EQ(groups.getGroupRegion("Fire").getImage(), water.getImage());
        // One reference for each sheet, however many groups are cut from it; the destructor has to
        // return exactly that many.
        EXPECT_EQ(references(env, "groups/a.png"), 1u);
        EXPECT_EQ(references(env, "groups/b.png"), 1u);
        // Air is in both sheets: "a.png" sorts first.
        EXPECT_EQ(groups.getGroupRegion("Air").getImage(), water.getImage());
        // Column 2 of "a.png": 2 * 96 pixels / 2 = 96 units.
        EXPECT_EQ(groups.getGroupRegion("Air").getRect(), ofRectangle(96, 0, 48, 48));
        EXPECT_EQ(groups.getGroupColor("Air"), 0xFF6FB7D9u);

        struct Case {
            const char* group;
            uint32_t color;
            bool image;
        };
        // Colour and picture are looked up separately. A group without a colour of its own gets
        // opaque white, and one without a picture gets a region whose image is null, so callers
        // must test the image.
        for (const Case& c : {Case{"Fire", 0xFF336699u, true}, Case{"Water", 0xFFFFFFFFu, true},
                              Case{"Earth", 0xFF8B5A2Bu, true}, Case{"Ghost", 0xFFFFFFFFu, false},
                              Case{"Unknown", 0xFFFFFFFFu, false}}) {
            EXPECT_EQ(groups.getGroupColor(c.group), c.color) << c.group;
            EXPECT_EQ(groups.getGroupRegion(c.group).getImage() != nullptr, c.image) << c.group;
        }
        EXPECT_EQ(groups.getGroupRegion("Unknown").getRect(), ofRectangle());
        EXPECT_EQ(groups.getSheetImage(""), nullptr);
    }
    // Destruction gives the sheets back.
    EXPECT_EQ(references(env, "groups/a.png"), 0u);
    EXPECT_EQ(references(env, "groups/b.png"), 0u);
}

TEST_F(GroupImages, MissingOrBrokenDescriptions)
{
    ImageCacheEnvironment env;
    // One path with no description behind it and one with a broken file: neither may stop the load
    // or leave half a result.
    for (const char* file : {"groups/none.xml", "elements/broken.xml"}) {
        GroupImagesManager groups;
        groups.load(env.application().getResolutionPath(file, 0));
        // isLoaded tells that load has run, not that it found any groups.
        EXPECT_TRUE(groups.isLoaded()) << file;
        EXPECT_EQ(groups.getGroupRegion("Fire").getImage(), nullptr) << file;
        // With no regions the largest width keeps its starting value of 0.
        EXPECT_EQ(groups.getMaxImageWidth(), 0.0f) << file;
    }
}
