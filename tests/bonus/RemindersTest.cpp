// Going to the background plans the daily bonus reminders (two badge-only
// reminders around the next due time); coming back cancels them.
#include "BonusTestSupport.h"

#include "application/ZOApp.h"
#include "ofxiPhoneExtras.h"
#include "platform/audio/SoundFactory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace bonustest;

namespace {

// An application whose start-up does nothing, so the shell's own steps run.
class QuietApplication : public Application {
public:
    void init() override {}
    void setup() override {}
    void update(JTime) override {}
    void lostFocus() override {}
    void gotFocus() override {}
};

// Runs the real ZOApp shell over an application that does nothing, with a test device that records
// the planned badges and counts plan writes. Time is virtual, so due times can be written as
// offsets from kNow.
class RemindersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HostClock::setFixedStep(20.0);
        // The factor 1,000,000 turns the seconds of kNow into microseconds. The cast comes first,
        // so the product is computed in 64 unsigned bits.
        HostClock::setVirtualTime(static_cast<uint64_t>(kNow) * 1000000ULL);
        device = new BonusDevice;
        Device::setInstance(device);
        // The last argument 0 keeps an audio driver that the environment has already chosen.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ofxiPhoneSetDocumentsDirectory(dir.path());
        app = new QuietApplication;
        app->setDocumentsRoot(dir.path());
        app->createConfig();
        // The application is installed before the shell is created and set up, because the shell
        // works on the current instance.
        Application::setInstance(app);
        zo = std::make_unique<ZOApp>();
        zo->setup();
        // Set-up has nothing to do: the shell takes it back within a few frames.
        for (int i = 0; i < 50; ++i) {
            // The pauses add up to at least 100 ms of real time, which the virtual clock alone
            // would not give to work on another thread.
            zo->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void TearDown() override
    {
        // The shell goes first, while the application still exists. The instance pointer is
        // cleared before the delete so that it never points to a dead object.
        zo.reset();
        Application::setInstance(nullptr);
        delete app;
        SoundFactory::setInstance(nullptr);
        Device::setInstance(nullptr);
        HostClock::useRealTime();
    }

    static constexpr int64_t kNow = 1700000000;
    TempDir dir;
    BonusDevice* device = nullptr;
    QuietApplication* app = nullptr;
    std::unique_ptr<ZOApp> zo;
};

} // namespace

TEST_F(RemindersTest, LosingTheFocusPlansTwoBadgesAroundTheNextDueTime)
{
    Config& config = *app->getConfig();
    config.setBool("options_notifications", true);
    config.setBool("social_net_db_enabled", true);
    config.setString("social_net_daily_bonus_requirement", "none");
    config.setUInt("db_first", kNow - 72000);
    config.setUInt("db_current_day", 2);
    config.setUInt("db_next", kNow + 3600); // nothing due now: the answer is 0
    zo->lostFocus();
    // The first badge falls on the due time, 3600 seconds ahead. The second comes 72000 seconds,
    // or 20 hours, later: 3600 + 72000 = 75600.
    EXPECT_EQ(device->badges, (std::vector<std::string>{"1@3600", "-1@75600"}));
    zo->gotFocus();
    EXPECT_TRUE(device->badges.empty());

    config.setUInt("db_next", kNow - 10); // due now: no reminder
    zo->lostFocus();
    EXPECT_TRUE(device->badges.empty());
    // The due time is moved back into the future, so only the switched-off notifications can
    // explain the missing badges.
    config.setUInt("db_next", kNow + 3600);
    config.setBool("options_notifications", false);
    zo->lostFocus();
    EXPECT_TRUE(device->badges.empty());
}

TEST_F(RemindersTest, AQueuedDailyBoxKeepsItsPlanWhenTheFocusGoes)
{
    dir.write("data/shop/commodities.xml", "<Commodities>" + kGoods + kPacks + "</Commodities>");
    app->setDataRoot(dir.file("data"));
    app->getCommodityManager()->loadFolder(app->getDataPath("shop"));
    Config& config = *app->getConfig();
    config.setBool("options_notifications", true);
    config.setBool("social_net_db_enabled", true);
    config.setString("social_net_daily_bonus_requirement", "none");
    BonusChecker checker;
    // Opening the box writes the plan once. Losing the focus afterwards must neither write it
    // again nor add badges.
    checker.showDailyBonusIfDue();
    ASSERT_TRUE(checker.isDailyBonusBoxOpen());
    ASSERT_EQ(device->planWrites, 1);
    const std::string plan = TempDir::read(dir.file("daily_bonus_plan.xml"));
    zo->lostFocus();
    EXPECT_EQ(device->planWrites, 1);
    // The content is compared as well as the number of writes, so a change to the file by another
    // route would also show.
    EXPECT_EQ(TempDir::read(dir.file("daily_bonus_plan.xml")), plan);
    EXPECT_TRUE(device->badges.empty());
    app->getCommodityManager()->clear();
}
