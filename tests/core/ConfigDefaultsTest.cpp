/*
 * Checks the values a Config holds after setDefaults, before and after a user file is loaded. The
 * fixture installs a device first, because the defaults are taken partly from its game type and
 * version, and makeConfig sets the game type just before filling a new store. Some defaults are
 * themselves structured text, so they are also read back as a pair or as JSON.
 */
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Json.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ConfigDefaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = new NullDevice;
        device->version = "2.5.1";
        Device::setInstance(device);
    }
    // Clears the global device so that the next test does not see this one.
    void TearDown() override { Device::setInstance(nullptr); }

    std::unique_ptr<Config> makeConfig(int gameType)
    {
        // The type has to be set before setDefaults, which chooses values by it: GAME_TYPE_PAID
        // gives 1000 mana, GAME_TYPE_LITE 500.
        device->gameType = gameType;
        auto config = std::make_unique<Config>();
        config->setDefaults();
        return config;
    }

    NullDevice* device = nullptr;
};

} // namespace

TEST_F(ConfigDefaults, DependOnTheGameType)
{
    struct Case {
        int gameType;
        uint64_t mana;
        uint64_t adTimeout;
        const char* ranges;
    };
    // The columns do not split alike: only the paid type starts with 1000 mana, while the ad
    // timeout of 1800 is shared by the paid and lite types.
    const Case cases[] = {
        {Device::GAME_TYPE_PAID, 1000, 1800, "[[10, 1000]]"},
        {Device::GAME_TYPE_FREE, 500, 600, "[[10, 29], [31, 1000]]"},
        {Device::GAME_TYPE_F2P, 500, 600, "[[10, 29], [31, 1000]]"},
        {Device::GAME_TYPE_LITE, 500, 1800, "[[10, 1000]]"},
    };
    for (const Case& c : cases) {
        auto config = makeConfig(c.gameType);
        EXPECT_EQ(config->getUInt(cfgkey::initgame_params_mana), c.mana) << c.gameType;
        EXPECT_EQ(config->getUInt(cfgkey::social_net_last_ad_show_timeout), c.adTimeout) << c.gameType;
        EXPECT_FALSE(config->hasKey(""));
        EXPECT_EQ(config->getString(""), c.ranges) << c.gameType;
    }
}

TEST_F(ConfigDefaults, StartValues)
{
    auto config = makeConfig(Device::GAME_TYPE_FREE);
    uint64_t voices = config->getUInt(cfgkey::voice_no_count);
    // Checked as a range, 5 to 14 inclusive, not as one exact number.
    EXPECT_GE(voices, 5u);
    EXPECT_LE(voices, 14u);

    EXPECT_EQ(config->getString(cfgkey::version), "2.5.1");
    EXPECT_EQ(config->getString(cfgkey::chest_bonuses), "mana 45 20  hint1 25 1   mana 15 30   mana 10 50    hint2 5 1");
    EXPECT_EQ(config->getString("inapp2"), "{ \"id\":\"mana450\", \"what\": \"mana450\"  }");
    EXPECT_EQ(config->getPair(cfgkey::promo_universe_timeout), (std::pair<int64_t, int64_t>{60, 120}));
    EXPECT_EQ(config->getString("social_net_facebook_account_id"), "0");

    // A configuration symbol of the ad banners condition stays parseable text.
    EXPECT_NE(config->getString(cfgkey::ad_banners_versions).find("WP10)  * ($device"), std::string::npos);

    std::vector<std::string> cloud;
    config->getKeys(cloud, cfgkey::social_net_cloud_sas_, true);
    EXPECT_TRUE(cloud.empty());
}

TEST_F(ConfigDefaults, UserValuesOfStartUpYieldToTheFiles)
{
    TempDir dir;
    dir.write("config.txt", "canFeedback 0\n");
    device->gameId = "ZembleOrin";
    auto config = makeConfig(Device::GAME_TYPE_FREE);
    EXPECT_EQ(config->getString(cfgkey::canFeedback), "1");
    // Filling in the start-up values leaves the store dirty here. load then takes canFeedback from
    // the user file and clears the flag, so no save is pending afterwards.
    EXPECT_TRUE(config->isDirty());
    std::string path = dir.file("config.txt");
    // The lambda owns a copy of path, so the provider does not depend on the local variable.
    config->setUserFileProvider([path](Device*) { return path; });
    config->load();
    EXPECT_EQ(config->getString(cfgkey::canFeedback), "0");
    EXPECT_FALSE(config->isDirty());

    std::vector<std::string> cloud;
    config->getKeys(cloud, cfgkey::social_net_cloud_sas_, true);
    EXPECT_TRUE(cloud.empty());
}

TEST_F(ConfigDefaults, JsonValuesParse)
{
    auto config = makeConfig(Device::GAME_TYPE_FREE);

    Json slots(config->getString(cfgkey::fortune_wheel_slots));
    std::vector<std::string> names;
    // Walks the nodes instead of looking them up by name because mana occurs four times, and both
    // the repeats and their order count.
    for (JsonNode node = slots.root().firstChild(); !node.isNull(); node.next())
        names.push_back(node.name());
    EXPECT_EQ(names, (std::vector<std::string>{"mana", "mana", "mana", "mana", "dotted", "gray", "disable_repetitions",
                                                "hint1", "hint2", "hint3", "_JACKPOT_", "_CHEST_", "_SPIN_"}));

    Json bonus(config->getString("shop_bonus_0"));
    EXPECT_EQ(bonus.get("class").asString(), "bonus_install");
}
