/*
 * Checks the built-in profiles, the parsing of the major system version and the current profile,
 * which is shared by the whole process. The last test therefore puts the tablet back after setting
 * a phone.
 */
#include "platform/host/DeviceProfile.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

TEST(DeviceProfileTest, NamedProfiles)
{
    // The expected model is the machine name uname() gives, so it differs from host to host.
    struct utsname names;
    ASSERT_EQ(uname(&names), 0);

    DeviceProfile profile;
    ASSERT_TRUE(DeviceProfile::byName("tablet", profile));
    EXPECT_EQ(profile.idiom, DeviceProfile::Idiom::Tablet);
    EXPECT_EQ(profile.screenWidth, 1024.0f);
    EXPECT_EQ(profile.screenHeight, 768.0f);
    EXPECT_EQ(profile.scale, 1.0f);
    EXPECT_EQ(profile.systemVersion, "8.0");
    EXPECT_EQ(profile.model, names.machine);
    EXPECT_TRUE(profile.advertisingId.empty());
    EXPECT_TRUE(profile.playerId.empty());

    // The same object is filled again, so values left from the tablet would be caught.
    ASSERT_TRUE(DeviceProfile::byName("phone", profile));
    EXPECT_EQ(profile.idiom, DeviceProfile::Idiom::Phone);
    EXPECT_EQ(profile.screenWidth, 320.0f);
    EXPECT_EQ(profile.screenHeight, 568.0f);
    EXPECT_EQ(profile.scale, 2.0f);
    EXPECT_EQ(profile.model, names.machine);

    EXPECT_FALSE(DeviceProfile::byName("watch", profile));
    EXPECT_FALSE(DeviceProfile::byName("Tablet", profile));
}

TEST(DeviceProfileTest, SystemMajorVersion)
{
    struct Case {
        const char* version;
        int major;
    };
    // The leading digits count as a whole, so "10.3" gives 10, not 1; a text that starts with no
    // digit, as "v7.0" or ".5", gives 0.
    for (const Case& c : {Case{"7.1.2", 7}, Case{"10.3", 10}, Case{"8.0", 8}, Case{"6", 6}, Case{"", 0},
                          Case{"v7.0", 0}, Case{".5", 0}}) {
        DeviceProfile profile;
        profile.systemVersion = c.version;
        EXPECT_EQ(profile.systemMajorVersion(), c.major) << c.version;
    }
}

TEST(DeviceProfileTest, CurrentProfileIsTabletUntilSet)
{
    // This holds only if no earlier test in the process left another profile set.
    EXPECT_EQ(DeviceProfile::current().idiom, DeviceProfile::Idiom::Tablet);
    DeviceProfile phone = DeviceProfile::phone();
    phone.playerId = "G:1";
    DeviceProfile::setCurrent(phone);
    EXPECT_EQ(DeviceProfile::current().idiom, DeviceProfile::Idiom::Phone);
    EXPECT_EQ(DeviceProfile::current().playerId, "G:1");
    DeviceProfile::setCurrent(DeviceProfile::tablet());
}
