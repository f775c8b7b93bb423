// The game flow on real goods: hint counts and use, ghost elements bought for
// mana, and the episode reward.
#include "../model/GameTestSupport.h"

#include "core/Command.h"
#include "core/Trace.h"
#include "platform/AudioFakes.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"

#include <fstream>

namespace {

// Records the game flow's goods events as "NAME SUBJECT".
class FlowGoodsLog : public EventListener {
public:
    FlowGoodsLog()
    {
        for (const char* name : {"event_hint_use", "event_element_opened", "mana_subtracted"})
            subscribe(name);
    }
    // The type of the data decides the subject: a good or an element gives its name, a number its
    // digits, anything else "-". An element also gets " from game" when a Game sent the event, so
    // a test can check the sender along with the name.
    bool onEvent(const Event& event) override
    {
        std::string subject = "-";
        if (const auto* good = event.data.object<Commodity>())
            subject = good->getName();
        else if (const auto* element = event.data.object<Game::ElementInfo>())
            subject = element->getName() + (event.sender.object<Game>() != nullptr ? " from game" : "");
        else if (event.data.kind() == EventValue::Kind::Integer)
            subject = std::to_string(event.data.integer());
        lines.push_back(event.name + " " + subject);
        return false;
    }
    std::vector<std::string> take()
    {
        // Swapping empties the log, so each take() returns just the events since the last one.
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
    std::vector<std::string> lines;
};

// Adds sounds, goods and an event log to the base flow test and starts each test with "m1" as the
// current game. Mana, hint1 and hint2 are the only goods in the file, so other hint numbers find
// none.
class GoodsGameFlowTest : public FlowTest {
protected:
    void SetUp() override
    {
        // The fake sound library goes in before the base set-up and comes out after the base
        // tear-down, so it is in place for as long as the base fixture is working.
        SoundFactory::setInstance(new audiotest::FakeFactory);
        FlowTest::SetUp();
        sounds_.write("sounds/hint.wav", "x");
        application_.getSoundManager()->load(
            sounds_.write("sounds/sounds.xml", "<Sounds><Sound name=\"hint\" preload=\"1\">hint.wav</Sound></Sounds>"));
        sounds_.write("shop/commodities.xml", "<Commodities><Commodity name=\"mana\"/><Commodity name=\"hint1\"/>"
                                              "<Commodity name=\"hint2\"/></Commodities>");
        application_.getCommodityManager()->loadFolder(sounds_.file("shop"));
        // The trace is how sounds are heard here: soundsPlayed() counts its lines.
        ASSERT_TRUE(Trace::open(sounds_.file("trace.txt")));
        flow().load();
        flow().setCurrentGame("m1");
        // Drops whatever loading and choosing the game sent, so tests see only their own events.
        log_.take();
    }
    void TearDown() override
    {
        Trace::close();
        // Sounds and goods are cleared while the base fixture is still set up.
        application_.getSoundManager()->clear();
        application_.getCommodityManager()->clear();
        FlowTest::TearDown();
        SoundFactory::setInstance(nullptr);
    }
    Commodity& good(const std::string& name) { return *application_.getCommodity(name); }
    int soundsPlayed()
    {
        // Reads the trace from the start each time, so the count covers the whole test so far and
        // doesn't restart between checks.
        int count = 0;
        std::ifstream in(sounds_.file("trace.txt"));
        for (std::string line; std::getline(in, line);)
            count += line == "sound hint" ? 1 : 0;
        return count;
    }

    // Despite its name this folder also holds the goods file and the trace.
    TempDir sounds_;
    FlowGoodsLog log_;
};

} // namespace

TEST_F(GoodsGameFlowTest, Hints)
{
    EXPECT_EQ(flow().getHintCount(2), 3);
    EXPECT_EQ(flow().getHintCount(1), 5);
    EXPECT_EQ(flow().getHintCount(4), 0) << "no such good";

    // One use takes one hint, 5 to 4, counts it in the game's HINT_USED and sends one event naming
    // the good.
    flow().useHint(1);
    EXPECT_EQ(good("hint1").getAmount(), 4u);
    EXPECT_EQ(game("m1").getInt("HINT_USED"), 1);
    flow().useHint(1);
    EXPECT_EQ(game("m1").getInt("HINT_USED"), 2);
    EXPECT_EQ(log_.take(), (std::vector<std::string>{"event_hint_use hint1", "event_hint_use hint1"}));
    EXPECT_EQ(soundsPlayed(), 2);

    flow().useHint(4);
    EXPECT_TRUE(log_.take().empty());
    EXPECT_EQ(soundsPlayed(), 3) << "the sound plays in every case";

    // In another game the hint is still spent, 3 to 2; only the HINT_USED count is left out.
    flow().setCurrentGame("q1");
    flow().useHint(2);
    EXPECT_EQ(good("hint2").getAmount(), 2u);
    EXPECT_FALSE(game("q1").has("HINT_USED")) << "only the main game counts";
}

TEST_F(GoodsGameFlowTest, GhostElementsForMana)
{
    struct Case {
        const char* mana;
        bool unlimited;
        bool bought;
        uint64_t manaAfter;
    };
    // The price is 10 throughout: 100 leaves 90, exactly 10 is enough and leaves 0, and 9 is
    // refused unless mana is unlimited, when the balance stays at 9.
    const Case cases[] = {
        {"100", false, true, 90},
        {"10", false, true, 0},
        {"9", true, true, 9},
        {"9", false, false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mana ") + c.mana + (c.unlimited ? " unlimited" : ""));
        Game& m1 = game("m1");
        // Opened and ghosted again for each case, since a purchase in the case before has set the
        // ghost time to 0.
        m1.openElement("Steam", kNow + 3600, false);
        m1.setGhostTime("Steam", kNow + 3600);
        config().setString("initgame_params_mana", c.mana);
        config().setBool("mana_unlimited_purchased", c.unlimited);
        config().setUInt("ghost_element_unlocks_count", 2);
        log_.take();

        EXPECT_EQ(flow().openGhostElementForMana("Steam", 10), c.bought);
        EXPECT_EQ(good("mana").getAmount(), c.manaAfter);
        if (c.bought) {
            EXPECT_EQ(m1.findElement("Steam")->getGhostTime(), 0);
            // The purchase has to reach the save file at once, not just the game in memory.
            EXPECT_NE(readSave("m1_save.xml").find("<Element ghost_time=\"0\""), std::string::npos);
            // The payment is announced before the element. The unlimited case expects
            // "mana_subtracted 10" too, although its balance doesn't move.
            EXPECT_EQ(log_.take(), (std::vector<std::string>{"mana_subtracted 10", "event_element_opened Steam from game"}));
            EXPECT_EQ(config().getUInt("ghost_element_unlocks_count"), 3u);
        } else {
            EXPECT_EQ(m1.findElement("Steam")->getGhostTime(), kNow + 3600);
            EXPECT_TRUE(log_.take().empty());
            EXPECT_EQ(config().getUInt("ghost_element_unlocks_count"), 2u);
            EXPECT_EQ(application_.getDialogManager()->getQueuedCount(), 1u) << "the bank box";
            // Closed so that the next refusal again finds exactly one box in the queue.
            application_.getDialogManager()->closeAll(false);
        }
    }
}

TEST_F(GoodsGameFlowTest, EpisodeCompletionPaysTheReward)
{
    config().setUInt("initgame_params_mana", 500);
    config().setUInt("initgame_params_new_episode_reward", 25);
    Command command("complete", {}, "");
    flow().runCommand(&command);
    EXPECT_TRUE(command.completed);
    // The reward of 25 on top of 500 has to land in the free part of the balance.
    EXPECT_EQ(good("mana").getFree(), 525u);
    EXPECT_TRUE(game("m1").isCompleted());
}
