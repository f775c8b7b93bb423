// The device, the configuration store and the platform settings store put
// together the way the program's shell object puts them together.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "application/Application.h"
#include "core/Config.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/DeviceProfile.h"
#include "platform/ios/IOSExternalConfig.h"
#include "platform/ios/iOSDevice.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

namespace {

const std::string kBundle = BuildPaths::fixturesDir() + "/platform/bundle";

// Owns the application and the settings store, while the application singleton and the
// configuration only get raw pointers to them. That is why the order of steps in shutDown matters.
class SettingsStoreTest : public ::testing::Test {
protected:
    // Device, application and configuration over the fixture bundle and a
    // documents folder; the settings store attached after the first load.
    void launch(const std::string& documentsFolder)
    {
        // A second launch in one test acts as a restart: the old objects go first, and the new
        // ones start from whatever files the folder holds.
        shutDown();
        Device::setInstance(new iOSDevice(documentsFolder));
        app_ = std::make_unique<Application>();
        app_->setDataRoot(kBundle);
        app_->setDocumentsRoot(documentsFolder);
        Application::setInstance(app_.get());
        app_->createConfig();
        external_ = std::make_unique<IOSExternalConfig>(documentsFolder);
        // Only a raw pointer is handed over, so external_ has to stay alive for as long as the
        // configuration may use it.
        app_->getConfig()->setExternalConfig(external_.get());
    }
    void shutDown()
    {
        // The singleton is cleared before app_ is destroyed, so it does not point at a dead
        // application. external_ goes after app_, because the configuration reached through app_
        // was given a pointer to it.
        Application::setInstance(nullptr);
        app_.reset();
        external_.reset();
        Device::setInstance(nullptr);
    }
    void TearDown() override
    {
        shutDown();
        // The bundle information and the device profile are process-wide. They are reset here so
        // that the choices of one test do not reach the next.
        BundleInfo::setMain(nullptr);
        DeviceProfile::setCurrent(DeviceProfile::tablet());
    }
    Config& config() { return *app_->getConfig(); }

    TempDir documents;
    std::unique_ptr<Application> app_;
    std::unique_ptr<IOSExternalConfig> external_;
};

} // namespace

TEST_F(SettingsStoreTest, FirstLaunchReadsThePlatformDefaults)
{
    launch(documents.path());
    // Nothing has been saved in this folder yet, so the values below come from defaults and the
    // bundle.
    EXPECT_EQ(config().getString("options_language"), "AUTO");
    EXPECT_EQ(config().getString("options_notifications"), "1");
    EXPECT_EQ(config().getString("social_net_PushToken"), "");
    EXPECT_EQ(config().getString("options_2816"), "0");
    EXPECT_EQ(config().getString("config_update_time"), "600"); // the bundle file is read
    EXPECT_TRUE(config().hasKey("social_net_PushToken"));
    EXPECT_EQ(Device::instance()->getPushToken(), "");
}

TEST_F(SettingsStoreTest, PlatformSettingLivesOutsideTheConfigurationFile)
{
    launch(documents.path());
    config().setString("options_language", "EN");
    EXPECT_EQ(config().getString("options_language"), "EN");
    config().setString("social_net_PushToken", "0a1b2c");
    // The token goes in through the configuration and comes out of the device, so both work on the
    // same setting.
    EXPECT_EQ(Device::instance()->getPushToken(), "0a1b2c");
    // An ordinary key, unlike the two above: it is the one expected in config.txt, while the
    // language and the token must stay out of it.
    config().setString("options_music", "0");
    ASSERT_TRUE(config().save());

    std::string saved = TempDir::read(documents.file("config.txt"));
    EXPECT_NE(saved.find("options_music 0\n"), std::string::npos);
    EXPECT_EQ(saved.find("options_language EN"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("0a1b2c"), std::string::npos) << saved;
    struct stat info;
    ASSERT_EQ(stat(documents.file("user_defaults.plist").c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type. 0600 lets only the owner read
    // and write.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(stat(documents.file("config.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    launch(documents.path()); // the next start over the same folder
    EXPECT_EQ(config().getString("options_language"), "EN");
    EXPECT_EQ(config().getString("options_music"), "0");
}

TEST_F(SettingsStoreTest, OtherKeysInTheSettingsFileStayWithTheConfiguration)
{
    // Both keys are in the settings file, but only the language belongs to the platform store. The
    // value "0" for options_sound must therefore be ignored in favour of the configuration's own
    // "1".
    documents.write("user_defaults.plist",
                    "<plist version=\"1.0\"><dict><key>options_sound</key><string>0</string>"
                    "<key>options_language</key><string>DE</string></dict></plist>");
    launch(documents.path());
    EXPECT_EQ(config().getString("options_language"), "DE");
    EXPECT_EQ(config().getString("options_sound"), "1"); // the default, not the settings file
    config().setString("options_sound", "0");
    // options_sound changes from "1" to "0" inside the configuration itself, which leaves it with
    // something to save.
    EXPECT_TRUE(config().isDirty());
}

TEST_F(SettingsStoreTest, AdvancedConfigurationMarksThePlatform)
{
    BundleInfo::setMain(std::make_shared<const BundleInfo>(BundleInfo::fromFile(kBundle + "/Info.plist")));
    struct Case {
        bool phone;
        bool advanced;
        const char* platform;
    };
    // The two switches combine freely: the profile picks IPAD or IPHONE, and the advanced setting
    // adds _DEV, so a phone with the setting gives IPHONE_DEV.
    for (const Case& c : {Case{false, false, "IPAD"}, Case{true, false, "IPHONE"}, Case{false, true, "IPAD_DEV"},
                          Case{true, true, "IPHONE_DEV"}}) {
        DeviceProfile::setCurrent(c.phone ? DeviceProfile::phone() : DeviceProfile::tablet());
        // Each case gets its own folder, so a config.txt written for one case is not read by
        // another. Profile and file are both in place before launch, which reads them.
        TempDir folder;
        if (c.advanced)
            folder.write("config.txt", "internal_advanced_configuration 1\n");
        launch(folder.path());
        EXPECT_EQ(Device::instance()->getPlatform(), c.platform);
        EXPECT_EQ(Device::instance()->queryValue("getPlatform"), c.platform);
        // Done while folder is still in scope, so the objects built over it do not outlive it.
        shutDown();
    }
}
