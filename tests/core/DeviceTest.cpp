/*
 * Exercises the device base class through NullDevice and two small subclasses. Static lookups are
 * called directly, while the query tests go through a fixture that installs a heap device before a
 * test and installs null afterwards. setInstance owns what it is given, so the fixture and the
 * tests merely borrow the pointer. The installed instance is shared by the whole process, so a
 * test that sets it must end with setInstance(nullptr).
 */
#include "core/Device.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

namespace {

// Installs a device for one test and leaves none behind.
class InstalledDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = new NullDevice;
        Device::setInstance(device);
    }
    void TearDown() override { Device::setInstance(nullptr); }

    // Borrowed: TearDown's setInstance(nullptr) deletes the object, so this pointer must not be
    // used or deleted after that.
    NullDevice* device = nullptr;
};

class CountingDevice : public NullDevice {
public:
    explicit CountingDevice(int& destroyed) : destroyed_(destroyed) {}
    // Counts into the caller's int through a reference, so that int has to outlive the device.
    ~CountingDevice() override { ++destroyed_; }

private:
    int& destroyed_;
};

class ShareOnlyDevice : public NullDevice {
public:
    bool hasSystemShareSupport() override { return true; }
};

} // namespace

TEST(Device, GameTypesAndCodes)
{
    // Case is ignored but the whole word must match: "free " with a trailing space gives 0, the
    // same answer as "debug" or an empty name. 48 is the sum of 16 (f2p) and 32 (SPRENT).
    const std::pair<const char*, int> parsed[] = {
        {"FREESPRENT", 48}, {"freesprent", 48}, {"FreeSprent", 48}, {"free", 1}, {"Lite", 2}, {"PAID", 4},
        {"trial", 8},       {"f2p", 16},        {"SPRENT", 32},     {"debug", 0}, {"", 0},    {"free ", 0},
    };
    for (const auto& [name, type] : parsed)
        EXPECT_EQ(Device::parseGameType(name), type) << name;

    EXPECT_EQ(Device::gameTypeName(16), "F2P");
    EXPECT_EQ(Device::gameTypeName(0), "DEBUG");
    // 3 combines 1 and 2 and has no name of its own, so it gives an empty text and not two names.
    EXPECT_EQ(Device::gameTypeName(3), "");
    EXPECT_EQ(Device::gameTypeName(64), "");

    EXPECT_EQ(Device::getGameCode(1), "zo");
    EXPECT_EQ(Device::getGameCode(6), "zb");
    EXPECT_EQ(Device::getGameCode(0), "");
    EXPECT_EQ(Device::getGameCode(7), "");
    EXPECT_EQ(Device::getGameCode(-1), "");
}

TEST(Device, SecondInstallDeletesTheFirst)
{
    int destroyed = 0;
    Device::setInstance(new CountingDevice(destroyed));
    EXPECT_EQ(destroyed, 0);
    auto* second = new CountingDevice(destroyed);
    Device::setInstance(second);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Device::instance(), second);
    // Deleting the old object without comparing pointers would leave the instance dangling here.
    Device::setInstance(second); // installing the same object again keeps it
    EXPECT_EQ(destroyed, 1);
    Device::setInstance(nullptr);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(Device::instance(), nullptr);
}

TEST(Device, DefaultAnswers)
{
    NullDevice plain;
    EXPECT_FALSE(plain.playVideo("/no/such/video.mp4", nullptr, false));
    EXPECT_TRUE(plain.hasVideoAvail());
    EXPECT_FALSE(plain.hasVibrationSupport());
    EXPECT_FALSE(plain.handlesExitRequest());
    EXPECT_EQ(plain.getGameVariant(), "");
    EXPECT_EQ(plain.getStore(), "IOS");
    EXPECT_FALSE(plain.isAchievementSharingReady());
    EXPECT_EQ(Device::getRevision(), "07ea62f");

    // Overriding hasSystemShareSupport alone is enough to turn the sharing answer to true.
    ShareOnlyDevice sharing;
    EXPECT_TRUE(sharing.isAchievementSharingReady());
}

TEST(Device, ExtractNumber)
{
    // Separators and currency signs drop out and the digits run together, so "1 234,50" becomes
    // 123450. Fourteen nines do not fit an int and stop at 2147483647.
    const std::pair<const char*, int> cases[] = {
        {"$0.99", 99}, {"1 234,50 \xe2\x82\xac", 123450}, {"free", 0}, {"", 0}, {"99999999999999", 2147483647},
    };
    for (const auto& [price, number] : cases)
        EXPECT_EQ(extractNumber(Device::InAppItem{"id", price, "title"}), number) << price;
}

TEST_F(InstalledDevice, QueriesOfATabletF2PWithoutPush)
{
    device->deviceType = Device::DEVICE_TYPE_TABLET;
    device->gameType = Device::GAME_TYPE_F2P;
    const std::pair<const char*, const char*> cases[] = {
        {"getGameType", "F2P"},
        {"getDeviceType", "TABLET"},
        {"remoteNotificationState", "none"},
        {"languagesNumber", "0"},
        {"getStore", "IOS"},
        {"getRevision", "07ea62f"},
        {"isDebugMode", "false"},
        {"getTags", ""},
        {"hasVideoAvail", "true"},
        {"hasSocialNetwork", "false"},
        {"isFacebookConnected", "false"},
        {"currGameIsOver", "false"},
        {"getUDID", ""},
        {"getudid", ""},
        {"noSuchQuery", ""},
    };
    for (const auto& [name, answer] : cases)
        EXPECT_EQ(device->queryValue(name), answer) << name;

    device->deviceType = 7;
    EXPECT_EQ(device->queryValue("getDeviceType"), "UNKNOWN");
    device->gameType = 3;
    EXPECT_EQ(device->queryValue("getGameType"), "");
}

TEST_F(InstalledDevice, QueriesAnswerFromTheInstalledObject)
{
    device->version = "2.1";
    NullDevice other;
    other.version = "9.9";
    // The call is made on `other`, yet the answer is the installed device's 2.1 and not 9.9.
    EXPECT_EQ(other.queryValue("getVersion"), "2.1");
}
