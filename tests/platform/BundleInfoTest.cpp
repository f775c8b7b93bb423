/*
 * Checks the settings read from a property list, the main bundle, and the orientation worked out
 * from settings and a device profile together. The input is a fixture, a file in a temporary
 * folder or a text put together in the test. The main bundle is shared state, so the test that
 * loads it resets it to null at its end.
 */
#include "platform/host/BundleInfo.h"

#include <gtest/gtest.h>

#include "platform/StderrCapture.h"
#include "platform/host/AppOrientation.h"
#include "platform/host/DeviceProfile.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

TEST(BundleInfoTest, SettingsFromTheFixture)
{
    BundleInfo bundle = BundleInfo::fromFile(BuildPaths::fixturesDir() + "/platform/Info.plist");
    EXPECT_EQ(bundle.getString("CFBundleShortVersionString"), "2.4.1");
    EXPECT_EQ(bundle.getString("VTGameShortID"), "");
    EXPECT_EQ(bundle.getString("VTGameAppID"), "512");
    // The defaults are the opposite of the expected values, so a lookup that fell back to them
    // would fail.
    EXPECT_TRUE(bundle.getBool("VTUniversalOnlyPortrait", false));
    EXPECT_FALSE(bundle.getBool("Achievement_Sharing_Ready", true));
    EXPECT_TRUE(bundle.getBool("Missing", true));
    EXPECT_FALSE(bundle.getBool("Missing", false));
    EXPECT_TRUE(bundle.has("VTGameType"));
}

TEST(BundleInfoTest, MissingOrMalformedFileGivesEmptySettings)
{
    TempDir dir;
    EXPECT_TRUE(BundleInfo::fromFile(dir.file("Info.plist")).settings().entries().empty());
    // Capturing starts after the missing file was tried, so the message naming the file must come
    // from the cut-off list.
    StderrCapture capture;
    BundleInfo bundle = BundleInfo::fromFile(dir.write("Info.plist", "<plist><dict><key>x"));
    EXPECT_TRUE(bundle.settings().entries().empty());
    EXPECT_NE(capture.finish().find("Info.plist"), std::string::npos);

    EXPECT_FALSE(BundleInfo::loadMain(dir.path() + "/missing"));
    // After a failed load main() must still give a bundle to dereference, one with no entries.
    EXPECT_TRUE(BundleInfo::main()->settings().entries().empty());
    EXPECT_TRUE(BundleInfo::loadMain(BuildPaths::fixturesDir() + "/platform"));
    EXPECT_EQ(BundleInfo::main()->getString("VTGameID"), "ZembleOrin");
    BundleInfo::setMain(nullptr);
}

TEST(BundleInfoTest, ApplicationOrientation)
{
    struct Case {
        const char* platform; // null: absent
        const char* portraitOnly;
        DeviceProfile::Idiom idiom;
        int orientation;
    };
    using Idiom = DeviceProfile::Idiom;
    // The first two rows pair a platform with the opposite idiom: IPAD gives 1 on a phone, even
    // with "YES", and IPHONE 0 on a tablet. UNIVERSAL follows the idiom, but "YES" turns the
    // tablet's 1 into 0.
    const Case cases[] = {
        {"IPAD", "YES", Idiom::Phone, 1},      {"IPHONE", nullptr, Idiom::Tablet, 0},
        {"UNIVERSAL", nullptr, Idiom::Tablet, 1}, {"UNIVERSAL", nullptr, Idiom::Phone, 0},
        {"UNIVERSAL", "YES", Idiom::Tablet, 0},   {"UNIVERSAL", "NO", Idiom::Tablet, 1},
        {nullptr, nullptr, Idiom::Tablet, 1},     {"IPAD_DEV", nullptr, Idiom::Phone, 0},
    };
    for (const Case& c : cases) {
        std::string text = "<plist><dict>";
        if (c.platform)
            text += std::string("<key>VTPlatform</key><string>") + c.platform + "</string>";
        if (c.portraitOnly)
            text += std::string("<key>VTUniversalOnlyPortrait</key><string>") + c.portraitOnly + "</string>";
        text += "</dict></plist>";
        DeviceProfile profile = c.idiom == Idiom::Tablet ? DeviceProfile::tablet() : DeviceProfile::phone();
        EXPECT_EQ(applicationOrientation(BundleInfo::fromText(text), profile), c.orientation) << text;
    }
}
