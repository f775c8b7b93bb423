/*
 * Looks up strings in plist fixtures by dotted key paths, first through PlistReader and then
 * through the device's own link lookup. The fixture installs a device and an application whose
 * data root is the plist folder, and the tests name files relative to that root. Whatever yields
 * no string, from a missing key to a malformed file, is expected to give empty text.
 */
#include "application/Application.h"
#include "core/Device.h"
#include "resources/PlistReader.h"
#include "support/BuildPaths.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

namespace {

class PlistFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = new NullDevice;
        Device::setInstance(device);
        Application::setInstance(&application);
        application.setDataRoot(BuildPaths::fixturesDir() + "/plist");
    }
    void TearDown() override
    {
        // TearDown() runs before the fixture's members are destroyed, so the pointer is cleared
        // while application still exists.
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    Application application;
    NullDevice* device = nullptr;
};

} // namespace

TEST_F(PlistFiles, KeyPaths)
{
    PlistReader reader;
    // The trailing dot in the third row changes nothing, since splitKeyPath() adds no part after
    // it. A leading dot does count: ".Support" becomes "" and "Support", and the empty first key
    // finds nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"Support", "https://zemble-orin.example/support"},
        {"Market.iOS.LinkToId", "https://store.example/app/zemble-orin"},
        {"Market.iOS.LinkToId.", "https://store.example/app/zemble-orin"},
        {"Market.Name", "market"},
        {"Twice.Twice", "inner"},
        {"Support.LinkToId", ""},     // a middle component naming a string
        {"Market.iOS.Count", ""},     // integer
        {"Market.iOS.Enabled", ""},   // true
        {"Market.iOS.Disabled", ""},  // false
        {"Market.iOS.List", ""},      // array
        {"Market", ""},               // a dict is no value
        {"market.ios.linktoid", ""},  // keys compare with case
        {"Blank", ""},
        {"Last", ""},                 // a key with no value after it
        {"", ""},
        {".Support", ""},
        {"Missing", ""},
    };
    for (const auto& [path, value] : cases)
        EXPECT_EQ(reader.getValue("data/links.plist", path), value) << path;
}

TEST_F(PlistFiles, BadFilesGiveEmptyText)
{
    PlistReader reader;
    EXPECT_EQ(reader.getValue("data/missing.plist", "Support"), "");
    EXPECT_EQ(reader.getValue("data/malformed.plist", "Support"), "");
}

TEST_F(PlistFiles, DeviceLinksReadThroughTheReader)
{
    EXPECT_EQ(device->getLinkFromPlist("Market.iOS.LinkToId"), "https://store.example/app/zemble-orin");
    EXPECT_EQ(device->getLinkFromPlist("Market.Missing"), "");
}

TEST(PlistReader, SplitKeyPath)
{
    using Parts = std::vector<std::string>;
    EXPECT_EQ(PlistReader::splitKeyPath(""), Parts{});
    // The parentheses are needed: braces do not keep the preprocessor from splitting macro
    // arguments at the comma.
    EXPECT_EQ(PlistReader::splitKeyPath("a.b"), (Parts{"a", "b"}));
    EXPECT_EQ(PlistReader::splitKeyPath("a."), (Parts{"a"}));
    EXPECT_EQ(PlistReader::splitKeyPath(".a"), (Parts{"", "a"}));
    EXPECT_EQ(PlistReader::splitKeyPath("a..b"), (Parts{"a", "", "b"}));
}
