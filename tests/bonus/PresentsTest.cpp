// First-visit and event presents: the present file, the event counters per
// game type, the one-time present of a package, the presenter a game screen
// gets, and the first-visit widget's one grant per flag.
#include "BonusTestSupport.h"

#include "bonus/CommodityPresenter.h"
#include "bonus/FirstVisitBonus.h"
#include "bonus/PresentList.h"
#include "bonus/ShopBonusMessageBox.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Factory.h"
#include "model/GameFlow.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace bonustest;

namespace {

// Checks how presents are read from a file, counted per event and granted once their conditions
// are met. A test passes present XML to start(), which prepares the game data, starts the
// environment and selects the current game. A CommodityPresenter that has appeared then reacts to
// the events sent by discover(), and the test reads the balances and the counters kept in the
// configuration. The present list is shared between tests and is therefore reset around each one.
// First-visit bonuses need no present: they are created through the factory and keep their own
// flag in the configuration.
std::string present(const std::string& fields)
{
    return "<present>" + fields + "</present>";
}

// Grants 10 hint1 on the third discovery while a game of type main is current. Its counter is
// stored under reward_commodity_hint1.
const std::string kEventPresent = present("<gameType>main</gameType><quantity>10</quantity><rewards>hint1</rewards>"
                                          "<openedNumber>3</openedNumber><event>event_element_discovered</event>");

class PresentsTest : public ::testing::Test {
protected:
    void SetUp() override { PresentList::reset(); }
    void TearDown() override { PresentList::reset(); }

    // The package fixture as the game data, the presents file, set-up, and the
    // package as the current game.
    void start(const std::string& presents, const std::string& package = "first")
    {
        // The copy has to come before the presents file is written: a recursive copy without an
        // overwrite option throws when a target file already exists. Both must be in place before
        // env.start().
        std::filesystem::copy(BuildPaths::fixturesDir() + "/model/state/data", env.dir().file("data"),
                              std::filesystem::copy_options::recursive);
        env.dir().write("data/present.xml", "<presents>" + presents + "</presents>");
        env.writeLayout(ShopBonusMessageBox::kDefaultLayoutFile, "<Dialog name=\"b\"/>");
        env.start();
        GameFlow& flow = *env.app().getGameFlow();
        // The flow is loaded only if it does not know the package yet, and the package is selected
        // after that.
        if (flow.getGame(package) == nullptr)
            flow.load();
        flow.setCurrentGame(package);
    }
    void discover(int times)
    {
        // The tests read counters and balances right after this call without running a frame, so
        // they rely on the events being handled before sendNamedEvent returns.
        for (int i = 0; i < times; ++i)
            sendNamedEvent(kEventElementDiscovered);
    }

    BonusEnvironment env;
};

TEST_F(PresentsTest, TheFileReadsEveryFieldAndDefaults)
{
    PresentList list;
    // The root's name does not matter, and the child called other is skipped, which leaves two
    // presents out of three children. The empty one shows the defaults.
    ASSERT_TRUE(list.loadFromText(
        "<anything><present><infoID>MSG</infoID><enabled>0</enabled><gameType>quest</gameType><format>f</format>"
        "<icon>i.png</icon><name>N</name><title>T</title><quantity>-10</quantity><rewards>hint2</rewards>"
        "<openedNumber>4</openedNumber><event>ev</event><gameID>quest_1</gameID></present>"
        "<other/><present/></anything>"));
    ASSERT_EQ(list.getPresents().size(), 2u);
    const PresentInfo& full = list.getPresents()[0];
    EXPECT_EQ(full.infoID, "MSG");
    EXPECT_FALSE(full.enabled);
    EXPECT_EQ(full.gameType, "quest");
    EXPECT_EQ(full.format, "f");
    EXPECT_EQ(full.icon, "i.png");
    EXPECT_EQ(full.name, "N");
    EXPECT_EQ(full.title, "T");
    EXPECT_EQ(full.quantity, 0) << "a quantity that is no credit grants nothing";
    EXPECT_EQ(full.rewards, "hint2");
    EXPECT_EQ(full.openedNumber, 4);
    EXPECT_EQ(full.event, "ev");
    EXPECT_EQ(full.gameID, "quest_1");
    const PresentInfo& bare = list.getPresents()[1];
    EXPECT_TRUE(bare.enabled);
    EXPECT_EQ(bare.quantity, 0);
    EXPECT_EQ(bare.gameID, "");

    // A text that cannot be parsed also empties the list, so the two presents read before do not
    // survive the failure.
    EXPECT_FALSE(list.loadFromText("<unclosed>"));
    EXPECT_TRUE(list.getPresents().empty());
}

TEST_F(PresentsTest, AnEventPresentGrantsEveryThirdOccurrenceOnAMainScreen)
{
    start(kEventPresent);
    CommodityPresenter presenter;
    presenter.willAppear();
    uint64_t before = env.good("hint1").getAmount();
    std::vector<uint64_t> counters;
    std::vector<uint64_t> amounts;
    for (int i = 0; i < 6; ++i) {
        // One event per turn, so that the counter and the balance are recorded after every single
        // occurrence.
        discover(1);
        counters.push_back(env.config().getUInt("reward_commodity_hint1"));
        amounts.push_back(env.good("hint1").getAmount() - before);
    }
    // The third event brings the counter to openedNumber, which grants 10 and starts again at 0.
    // Six events therefore give two grants, 20 in all.
    EXPECT_EQ(counters, (std::vector<uint64_t>{1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(amounts, (std::vector<uint64_t>{0, 0, 10, 10, 10, 20}));

    // Hidden, the presenter no longer counts.
    presenter.didDisappear();
    discover(3);
    EXPECT_EQ(env.good("hint1").getAmount() - before, 20u);
}

TEST_F(PresentsTest, PresentsCountOnlyOnTheirGameTypeAndShareACounterPerGood)
{
    // The same present is listed twice and the current game is a quest, while both presents ask
    // for main.
    start(kEventPresent + kEventPresent, "quest");
    ASSERT_EQ(PresentList::instance().getPresents().size(), 2u);
    CommodityPresenter presenter;
    presenter.willAppear();
    uint64_t before = env.good("hint1").getAmount();
    discover(3);
    EXPECT_EQ(env.good("hint1").getAmount(), before);
    EXPECT_EQ(env.config().getUInt("reward_commodity_hint1"), 0u);

    // The presenter is not shown again after the switch: the game type is looked up while events
    // arrive, not fixed when it appears.
    env.app().getGameFlow()->setCurrentGame("first");
    // Two presents of one good: each occurrence counts twice on one key.
    discover(1);
    EXPECT_EQ(env.config().getUInt("reward_commodity_hint1"), 2u);
    discover(1);
    // The first present reaches 3 and grants (back to 0), the second counts 1.
    EXPECT_EQ(env.good("hint1").getAmount(), before + 10);
    EXPECT_EQ(env.config().getUInt("reward_commodity_hint1"), 1u);
}

TEST_F(PresentsTest, NegativeQuantitiesGrantNothingButStillCount)
{
    start(present("<gameType>main</gameType><quantity>-10</quantity><rewards>hint1</rewards>"
                  "<openedNumber>2</openedNumber><event>event_element_discovered</event>") +
          present("<gameType>main</gameType><quantity>-10</quantity><rewards>hint2</rewards>"
                  "<gameID>first</gameID>"));
    uint64_t hint1 = env.good("hint1").getAmount();
    uint64_t hint2 = env.good("hint2").getAmount();
    CommodityPresenter presenter;
    presenter.willAppear();
    discover(3);
    EXPECT_EQ(env.good("hint1").getAmount(), hint1);
    EXPECT_EQ(env.good("hint2").getAmount(), hint2);
    // With openedNumber 2, three events run the counter through 1, back to 0 and to 1 again,
    // although the negative quantity gave nothing at the second.
    EXPECT_EQ(env.config().getUInt("reward_commodity_hint1"), 1u);
    // The one-time present for the game leaves its counter at 0 when it has nothing to grant,
    // unlike the one in the next test, which ends at 1.
    EXPECT_EQ(env.config().getUInt("reward_commodity_hint2_for_game_first"), 0u);
}

TEST_F(PresentsTest, AOneTimePresentGrantsOnceAlsoAfterARestartAndWhenDisabled)
{
    start(present("<enabled>0</enabled><gameType>quest</gameType><quantity>3</quantity><rewards>hint2</rewards>"
                  "<gameID>quest</gameID><event>event_element_discovered</event>"),
          "quest");
    uint64_t before = env.good("hint2").getAmount();
    {
        // The block ends the first presenter's life before the list is reset, so the second one
        // starts as in a new run.
        CommodityPresenter presenter;
        presenter.willAppear();
        discover(2);
        presenter.didDisappear();
    }
    // Appearing and two events together add 3 once, even though the present is marked as not
    // enabled.
    EXPECT_EQ(env.good("hint2").getAmount(), before + 3);
    EXPECT_EQ(env.config().getUInt("reward_commodity_hint2_for_game_quest"), 1u);

    // A new run: the list is read again, the counter comes from the configuration.
    PresentList::reset();
    CommodityPresenter again;
    again.willAppear();
    // The list is read anew, but the stored counter of 1 holds back a second grant.
    EXPECT_EQ(env.good("hint2").getAmount(), before + 3);
    again.didDisappear();
}

TEST_F(PresentsTest, GameScreensGetOnePresenter)
{
    start("");
    Widget screen("screen");
    CommodityPresenter::ensure(&screen);
    CommodityPresenter::ensure(&screen);
    size_t found = 0;
    // Calling ensure() twice must not add a second child, so the presenters among the screen's
    // children are counted.
    for (Widget* child : screen.getChildren())
        found += dynamic_cast<CommodityPresenter*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(found, 1u);
}

TEST_F(PresentsTest, AFirstVisitBonusGrantsOncePerFlag)
{
    start("");
    uint64_t before = env.good("mana").getAmount();
    auto show = [](const std::string& cfg, const std::string& pack) {
        // The widget is made by its registered name, as a layout would do it, and the check below
        // proves that the name leads to the right type.
        std::unique_ptr<Widget> widget(im::Factory::create<Widget>("FirstVisitBonus"));
        EXPECT_NE(dynamic_cast<FirstVisitBonus*>(widget.get()), nullptr);
        // An empty cfg leaves the property unset, which is the case of a bonus without a flag.
        if (!cfg.empty())
            widget->set("cfg_id", cfg);
        widget->set("pack_id", pack);
        widget->willAppear();
        widget->didDisappear();
    };
    show("fv_shop", "like_pack");
    show("fv_shop", "like_pack");
    // Two showings under one flag grant the pack's 30 mana once.
    EXPECT_EQ(env.good("mana").getAmount(), before + 30);
    EXPECT_TRUE(env.config().getBool("fv_shop"));
    EXPECT_EQ(env.pack("like_pack").stat, "first_visit_bonus");

    // Another flag grants again; a missing pack or flag grants nothing.
    show("fv_other", "like_pack");
    show("fv_missing", "no_such_pack");
    show("", "like_pack");
    // Only fv_other adds another 30, which makes 60.
    EXPECT_EQ(env.good("mana").getAmount(), before + 60);
    // A pack that does not exist must not use up its flag.
    EXPECT_FALSE(env.config().getBool("fv_missing"));
}

} // namespace
