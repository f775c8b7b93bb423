/*
 * Checks what the device says about itself: game settings, platform, screen size, time zone,
 * identifiers, language and sign-in support. The answers come from process-wide sources, namely
 * the main bundle, the current device profile and environment variables, plus the documents folder
 * given to the constructor. Tests set a source, ask the getter and often compare queryValue, which
 * gives the same fact as text. Bundle settings, time zone and language follow a change on an
 * existing device, whereas the identifier query stays as first built.
 */
#include "platform/ios/iOSDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>

#include "platform/host/BundleInfo.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostQuitRequest.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

namespace {

// Keys and values go into the property list text as they are, so they must not contain markup
// characters. The extra text is placed among the entries unchanged and therefore has to be valid
// markup itself.
std::shared_ptr<const BundleInfo> bundleOf(const std::map<std::string, std::string>& strings,
                                           const std::string& extra = "")
{
    std::string text = "<plist version=\"1.0\"><dict>";
    for (const auto& [key, value] : strings)
        text += "<key>" + key + "</key><string>" + value + "</string>";
    text += extra + "</dict></plist>";
    return std::make_shared<const BundleInfo>(BundleInfo::fromText(text));
}

// Restores the process-wide profile and bundle after each test.
class iOSDeviceIdentityTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        DeviceProfile::setCurrent(DeviceProfile::tablet());
        BundleInfo::setMain(nullptr);
        // A test that asks the application to exit leaves a pending request, which would otherwise
        // still be seen by the next test.
        HostQuitRequest::clear();
    }
    TempDir documents;
};

// The shape of a random (version 4) identifier: the third group starts with 4, the fourth with 8,
// 9, A or B. Lower-case digits do not match.
const std::regex kUuid("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");

} // namespace

TEST_F(iOSDeviceIdentityTest, BundleSettings)
{
    BundleInfo::setMain(std::make_shared<const BundleInfo>(
        BundleInfo::fromFile(BuildPaths::fixturesDir() + "/platform/Info.plist")));
    iOSDevice device(documents.path());
    EXPECT_EQ(device.getVersion(), "2.4.1");
    EXPECT_EQ(device.getGameID(), "ZembleOrin");
    EXPECT_EQ(device.getShortGameID(), "");
    EXPECT_EQ(device.getGameVariant(), "HD");
    EXPECT_EQ(device.getShortGameVariant(), "");
    EXPECT_FALSE(device.isWaitScreenDisabled());
    EXPECT_FALSE(device.isAchievementSharingReady()); // <false/>
    EXPECT_EQ(device.queryValue("getVersion"), "2.4.1");

    BundleInfo::setMain(bundleOf({}));
    EXPECT_TRUE(device.isAchievementSharingReady()); // absent
    EXPECT_FALSE(device.isWaitScreenDisabled());
    BundleInfo::setMain(bundleOf({{"disableWaitScreen", "YES"}}));
    EXPECT_TRUE(device.isWaitScreenDisabled());

    struct Case {
        const char* type; // null: absent
        int gameType;
        const char* name;
    };
    // Letter case in the bundle does not matter, as "Free" and "f2p" show, while an absent or
    // unknown type falls back to 0, named DEBUG.
    for (const Case& c : {Case{"Free", 1, "FREE"}, Case{"f2p", 16, "F2P"}, Case{"PAID", 4, "PAID"},
                          Case{nullptr, 0, "DEBUG"}, Case{"premium", 0, "DEBUG"}}) {
        BundleInfo::setMain(c.type ? bundleOf({{"VTGameType", c.type}}) : bundleOf({}));
        EXPECT_EQ(device.getBaseGameType(), c.gameType) << (c.type ? c.type : "absent");
        EXPECT_EQ(device.getGameType(), c.gameType);
        EXPECT_EQ(device.queryValue("getGameType"), c.name);
    }
}

TEST_F(iOSDeviceIdentityTest, PlatformTypeAndResolutionByProfile)
{
    struct Case {
        const char* profile;
        float scale;
        std::map<std::string, std::string> bundle;
        const char* platform;
        int deviceType;
        const char* resolution;
    };
    // The bundle outweighs the hardware: a phone with an IPAD bundle is reported as type 2, a
    // tablet. In these rows type 2 gives the longer side first and type 3 the shorter one. Sizes
    // are points times scale, so the phone's 320 by 568 points at scale 2 become 640x1136.
    const Case cases[] = {
        {"tablet", 1, {{"VTPlatform", "UNIVERSAL"}}, "IPAD", 2, "1024x768"},
        {"phone", 2, {{"VTPlatform", "UNIVERSAL"}}, "IPHONE", 3, "640x1136"},
        {"tablet", 2, {{"VTPlatform", "UNIVERSAL"}}, "IPAD", 2, "2048x1536"},
        {"tablet", 1, {{"VTPlatform", "UNIVERSAL"}, {"VTUniversalOnlyPortrait", "YES"}}, "IPAD", 3, "768x1024"},
        {"phone", 2, {{"VTPlatform", "IPAD"}}, "IPAD", 2, "1136x640"},
        {"tablet", 1, {{"VTPlatform", "IPHONE"}}, "IPHONE", 3, "768x1024"},
        {"tablet", 1, {}, "", 2, "1024x768"},
    };
    for (const Case& c : cases) {
        DeviceProfile profile;
        ASSERT_TRUE(DeviceProfile::byName(c.profile, profile));
        profile.scale = c.scale;
        DeviceProfile::setCurrent(profile);
        BundleInfo::setMain(bundleOf(c.bundle));
        iOSDevice device(documents.path());
        SCOPED_TRACE(std::string(c.profile) + " " + c.platform);
        EXPECT_EQ(device.getPlatform(), c.platform);
        EXPECT_EQ(device.getDeviceType(), c.deviceType);
        EXPECT_EQ(device.getDeviceResolution(), c.resolution);
        EXPECT_EQ(device.queryValue("getDeviceType"), c.deviceType == 2 ? "TABLET" : "PHONE");
    }
}

TEST_F(iOSDeviceIdentityTest, TimeZoneText)
{
    struct Case {
        const char* tz;
        const char* text;
    };
    const char* old = std::getenv("TZ");
    // Copied because the text getenv points to may change once setenv runs; old itself then serves
    // only to tell an unset variable from an empty one.
    std::string saved = old ? old : "";
    iOSDevice device(documents.path());
    // POSIX zone strings count westwards, so IST-5:30 lies east of UTC and gives 5.5. Results come
    // in half hours: 5:45 loses its last quarter and also gives 5.5. None of the strings has a
    // summer rule, so the answers hold all year.
    for (const Case& c : {Case{"IST-5:30", "5.5"}, Case{"NST+3:30", "-3.5"}, Case{"XXX+0:30", "-0.5"},
                          Case{"NPT-5:45", "5.5"}, Case{"UTC0", "0"}, Case{"EST+9", "-9"}, Case{"CET-1", "1"},
                          Case{"XXX-0:30", "0.5"}}) {
        setenv("TZ", c.tz, 1);
        EXPECT_EQ(device.getTimeZone(), c.text) << c.tz;
    }
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // The argument is in seconds. Just under a quarter of an hour west gives "0" without a minus
    // sign, while -5400 is one and a half hours.
    EXPECT_EQ(iOSDevice::formatTimeZone(-899), "0");
    EXPECT_EQ(iOSDevice::formatTimeZone(-5400), "-1.5");
}

TEST_F(iOSDeviceIdentityTest, DeviceIdentifierIsKeptPerDocumentsFolder)
{
    TempDir otherDocuments;
    std::string first, second, other;
    {
        // The first device is gone before the second is built, so the identifier can only match if
        // it is kept outside the object.
        iOSDevice device(documents.path());
        first = device.getUDID();
    }
    {
        iOSDevice device(documents.path());
        second = device.getUDID();
        EXPECT_EQ(device.queryValue("getUDID"), second);
    }
    other = iOSDevice(otherDocuments.path()).getUDID();
    EXPECT_TRUE(std::regex_match(first, kUuid)) << first;
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_TRUE(std::regex_match(other, kUuid)) << other;
}

TEST_F(iOSDeviceIdentityTest, IdentifierQuery)
{
    // An all-zero advertising identifier counts as none.
    DeviceProfile profile = DeviceProfile::tablet();
    profile.advertisingId = "00000000-0000-0000-0000-000000000000";
    DeviceProfile::setCurrent(profile);
    {
        iOSDevice device(documents.path());
        std::string udid = device.getUDID();
        std::string query = device.getDeviceIdsQuery();
        EXPECT_EQ(query.find("adv_id"), std::string::npos) << query;
        EXPECT_EQ(query.find("mac_id"), std::string::npos) << query;
        std::smatch match;
        // The whole query has to match, so no further key may appear. Without an advertising
        // identifier getUDID falls back to the vendor identifier, and openudid is a separate
        // value.
        std::regex shape("openudid=(" + std::string("[0-9A-F-]{36}") + ")&vendor_id=([0-9A-F-]{36})");
        ASSERT_TRUE(std::regex_match(query, match, shape)) << query;
        EXPECT_EQ(match[2].str(), udid); // the vendor identifier
        EXPECT_NE(match[1].str(), udid);
    }

    // With an advertising id and a signed-in player, in key order.
    profile.advertisingId = "0A1B2C3D-0000-4000-8000-00000000ABCD";
    profile.playerId = "G:12345";
    DeviceProfile::setCurrent(profile);
    {
        iOSDevice device(documents.path());
        // A usable advertising identifier takes the place of the vendor identifier as the answer.
        EXPECT_EQ(device.getUDID(), profile.advertisingId);
        std::string query = device.getDeviceIdsQuery();
        EXPECT_TRUE(std::regex_match(query, std::regex("adv_id=0A1B2C3D-0000-4000-8000-00000000ABCD&gcid=G:12345&"
                                                       "openudid=[0-9A-F-]{36}&vendor_id=[0-9A-F-]{36}")))
            << query;
    }

    // A player who signs in after the first query is never seen by that device.
    profile.playerId.clear();
    DeviceProfile::setCurrent(profile);
    iOSDevice device(documents.path());
    std::string before = device.getDeviceIdsQuery();
    profile.playerId = "G:late";
    DeviceProfile::setCurrent(profile);
    EXPECT_EQ(device.getDeviceIdsQuery(), before);
    EXPECT_EQ(before.find("gcid"), std::string::npos) << before;
}

TEST_F(iOSDeviceIdentityTest, LanguagesRegionAndModel)
{
    struct Case {
        const char* language;
        const char* lang;
        std::vector<std::string> languages;
        const char* region;
    };
    // All four variables can decide the language, so they are cleared first to keep the settings
    // of the machine out of the test.
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::string> saved;
    for (const char* name : names) {
        if (const char* value = std::getenv(name))
            saved[name] = value;
        unsetenv(name);
    }
    iOSDevice device(documents.path());
    // LANGUAGE is a list in order of preference and gives no region here. From LANG the encoding
    // and the modifier are cut off, leaving de and DE; the neutral locale C counts as English
    // without a region.
    for (const Case& c : {Case{"pt_BR:en", nullptr, {"pt", "en"}, ""},
                          Case{nullptr, "de_DE.UTF-8@euro", {"de"}, "DE"}, Case{nullptr, "C", {"en"}, ""}}) {
        if (c.language)
            setenv("LANGUAGE", c.language, 1);
        else
            unsetenv("LANGUAGE");
        if (c.lang)
            setenv("LANG", c.lang, 1);
        else
            unsetenv("LANG");
        EXPECT_EQ(device.getPreferredLanguages(), c.languages);
        EXPECT_EQ(device.getRegion(), c.region);
    }
    for (const char* name : names) {
        // Unsetting first means that a variable that was not set before the test is not set after
        // it.
        unsetenv(name);
        if (saved.count(name))
            setenv(name, saved[name].c_str(), 1);
    }

    DeviceProfile profile = DeviceProfile::phone();
    profile.model = "iPhone6,1";
    DeviceProfile::setCurrent(profile);
    EXPECT_EQ(device.getDeviceDesc(), "iPhone6,1");
    EXPECT_EQ(device.createVertexBuffer(0), nullptr);

    EXPECT_FALSE(HostQuitRequest::pending());
    // The call only raises a request and returns, which is why the test can go on to look at it.
    device.exitApplication();
    EXPECT_TRUE(HostQuitRequest::pending());
}

// What this desktop offers: Facebook exactly where a usable login service is
// configured, and no push registration at all.
TEST_F(iOSDeviceIdentityTest, FacebookNeedsALoginServiceAndThereAreNoPushes)
{
    BundleInfo::setMain(bundleOf({}));
    iOSDevice device(documents.path());
    struct Case {
        const char* login; // null: unset
        bool facebook;
    };
    // An https address is accepted for a named host, plain http only in the row with the loopback
    // address. An unset and an empty variable both mean no login service.
    for (const Case& c : {Case{nullptr, false}, Case{"", false}, Case{"http://127.0.0.1:9/login", true},
                          Case{"https://login.example/", true}, Case{"http://login.example/", false}}) {
        SCOPED_TRACE(c.login != nullptr ? c.login : "unset");
        if (c.login != nullptr)
            ::setenv("ZEMBLE_ORIN_LOGIN_URL", c.login, 1);
        else
            ::unsetenv("ZEMBLE_ORIN_LOGIN_URL");
        // The same device is asked in each round, so the variable has to be read at the time of
        // the call and not once at construction.
        EXPECT_EQ(device.hasFacebookSupport(), c.facebook);
        EXPECT_EQ(device.queryValue("hasFacebookSupport"), c.facebook ? "true" : "false");
    }
    ::unsetenv("ZEMBLE_ORIN_LOGIN_URL");
    EXPECT_FALSE(device.hasRemoteNotifications());
    EXPECT_EQ(device.queryValue("remoteNotificationState"), "none");
}
