// The portrait screen's hint levels over the fixture game ("first": Fire,
// Water, Earth and Air open in "Basic"), with the hint's reaction chosen by
// the test, and its ghost offer through the application's own boxes.
#include "HintTestSupport.h"

#include "core/Json.h"
#include "model/Game.h"
#include "screens/LayoutGroups.h"
#include "ui/MessageBoxTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace hinttest;

namespace {

// Each update advances the screen by 20 ms, so the frame counts in these tests stand for times: 10
// frames are 200 ms and 12 are 240 ms. A change here shifts the moment at which each pane check
// falls.
const JTime kHintFrame = JTime::fromMilliseconds(20);

// The portrait screen whose hints show the test's reaction.
struct HintedScreen : LayoutGroups {
    // Replaces the screen's own choice of reaction, so a test knows which hint will be given. A
    // default-built `next` stands for no reaction and leads to the message box.
    LogicReactionInfo hintReaction() override { return next; }
    LogicReactionInfo next;
};

LogicReactionInfo hintOf(const std::vector<std::string>& sources, const std::vector<std::string>& results)
{
    ReactionSource s;
    for (const std::string& name : sources)
        s.insert(name);
    ReactionResult r;
    for (const std::string& name : results)
        r.insert(name);
    return LogicReactionInfo(s, r);
}

// Member order matters: `world` is built first, so its game and recording services are in place
// before the log and the screen, and it is destroyed last, after both.
class HintLevelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three hints at each level let a test read one charge as 3 becoming 2.
        for (int level = 1; level <= 3; ++level)
            world.setHints(level, 3);
        // Steam gives the tests a source outside "Basic": the pair Air and Steam must open "Basic"
        // and "Vapour".
        game().openElement("Steam", 0, false);
        screen.setFrame(ofRectangle(0, 0, 320, 568));
        screen.willAppear();
        frames(12);
    }
    Game& game() { return *world.flow().getCurrentGame(); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            screen.update(kHintFrame);
    }
    // Gives the mode and both panes' groups in one string, such as "2:Basic,Vapour", so one
    // comparison covers them together. The casts only let a const method call the pane getters.
    std::string panes() const
    {
        return std::to_string(screen.getMode()) + ":" + const_cast<HintedScreen&>(screen).getFirstPane().getGroup() +
               "," + const_cast<HintedScreen&>(screen).getSecondPane().getGroup();
    }

    HintWorld world;
    HintEventLog log{{"use_hint_1", "use_hint_2", "use_hint_3"}};
    HintedScreen screen;
};

} // namespace

TEST_F(HintLevelsTest, LevelOneShowsAnElementToMakeOnTheHintScreen)
{
    struct Case {
        std::vector<std::string> results;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        // Fire is open, Cloud is not.
        {{"Cloud", "Fire"}, {"Cloud"}},
        // Everything open: one of them.
        {{"Fire", "Water"}, {"Fire", "Water"}},
    };
    // Both cases cost a hint, so the expected amount goes 3, 2, 1.
    uint64_t left = 3;
    for (const Case& c : cases) {
        screen.next = hintOf({"Air", "Steam"}, c.results);
        screen.onHintChosen(1);
        const std::string shown = world.popMessage("HINT_ELEMENT");
        // Either open element is right in the second case, so the name is looked up among the
        // allowed ones rather than compared with one.
        EXPECT_NE(std::find(c.shown.begin(), c.shown.end(), shown), c.shown.end()) << shown;
        EXPECT_EQ(world.hints(1), --left);
    }
    EXPECT_EQ(world.services.switches, (std::vector<std::string>{"Hint1", "Hint1"}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"use_hint_1 -", "use_hint_1 -"}));

    // None left: the shop, nothing charged, no hint.
    world.setHints(1, 0);
    // `next` still holds the last reaction, so it is the empty count that leads to the shop here,
    // not a missing reaction.
    screen.onHintChosen(1);
    EXPECT_EQ(world.services.switches.back(), "Shop");
    EXPECT_EQ(world.popMessage("HINT_ELEMENT"), "");
    EXPECT_EQ(world.hints(1), 0u);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(HintLevelsTest, LevelTwoOpensTheSourcesGroupsOneTransitionAtATime)
{
    screen.next = hintOf({"Air", "Steam"}, {"Cloud"});
    screen.onHintChosen(2);
    // The event and the charge come with the choice itself, before any frame has run; the panes
    // open afterwards.
    EXPECT_EQ(log.lines, std::vector<std::string>{"use_hint_2 -"});
    EXPECT_EQ(world.hints(2), 2u);
    EXPECT_TRUE(screen.isTransitionRunning());
    frames(10);
    // The first pane has opened; the second one is on its way.
    EXPECT_EQ(panes(), "2:Basic,Vapour");
    EXPECT_TRUE(screen.isTransitionRunning());
    frames(10);
    // After 20 frames both panes are open, but the end of the transition is checked only two
    // frames later.
    EXPECT_EQ(panes(), "4:Basic,Vapour");
    frames(2);
    EXPECT_FALSE(screen.isTransitionRunning());
    // Level two stops at the open groups: the sources are shown, and no reaction is queued.
    EXPECT_EQ(world.popMessage("REACTION_ELEMENTS"), "");
}

TEST_F(HintLevelsTest, LevelThreeReactsInTheUpdateWhereTheSecondPaneHasOpened)
{
    // Both sources in one group: that group in both panes, then the reaction.
    screen.next = hintOf({"Fire", "Water"}, {"Steam"});
    screen.onHintChosen(3);
    EXPECT_EQ(log.lines, std::vector<std::string>{"use_hint_3 -"});
    EXPECT_EQ(world.hints(3), 2u);
    frames(10);
    EXPECT_EQ(panes(), "2:Basic,Basic");
    // With only the first pane open the reaction must not have been queued yet.
    EXPECT_EQ(world.popMessage("REACTION_ELEMENTS"), "");
    frames(10);
    EXPECT_EQ(panes(), "4:Basic,Basic");
    // No extra frames run before this read, so the message must come from the same update that
    // brought the mode to 4.
    Json document(world.popMessage("REACTION_ELEMENTS"));
    EXPECT_EQ(document.get("results").at(0).get("name").asString(), "Steam");
}

TEST_F(HintLevelsTest, LevelThreeCutsARunningTransitionShortAndStillReachesBothGroups)
{
    screen.openFirstFromGrid("Vapour");
    frames(3);
    // Guards the precondition: after 60 ms the opening of "Vapour" must still be under way, or the
    // test would not cover an interruption.
    ASSERT_TRUE(screen.isTransitionRunning());
    screen.next = hintOf({"Air", "Steam"}, {"Cloud"});
    screen.onHintChosen(3);
    // Steps one frame at a time and stops at the first screen switch, so the panes are checked in
    // the update that made it. The limit of 40 frames ends the loop if no switch comes.
    for (int i = 0; i < 40 && world.services.switches.empty(); ++i)
        frames(1);
    // "Vapour" was opening as the first pane, yet it ends as the second, in the order of the
    // hint's sources.
    EXPECT_EQ(panes(), "4:Basic,Vapour");
    Json document(world.popMessage("REACTION_ELEMENTS"));
    EXPECT_EQ(document.get("results").at(0).get("name").asString(), "Cloud");
    EXPECT_EQ(world.hints(3), 2u);
}

TEST_F(HintLevelsTest, WithoutAHintReactionABoxSaysSoAndNothingIsCharged)
{
    screen.next = LogicReactionInfo();
    for (int level = 1; level <= 3; ++level)
        screen.onHintChosen(level);
    ASSERT_EQ(world.boxes.shown.size(), 3u);
    for (const RecordedBoxes::Shown& box : world.boxes.shown) {
        EXPECT_EQ(box.text, "HINT_NO_ELEMENTS_CANT_DO");
        // One caption and no delegate: the box only informs, and no answer comes back to the
        // screen.
        EXPECT_EQ(box.first, "DISMISS");
        EXPECT_EQ(box.second, "");
        EXPECT_EQ(box.delegate, nullptr);
    }
    for (int level = 1; level <= 3; ++level)
        EXPECT_EQ(world.hints(level), 3u);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(world.services.switches.empty());
    // A level outside 1 to 3 with a reaction: nothing is done, reported as given.
    screen.next = hintOf({"Fire", "Water"}, {"Steam"});
    EXPECT_TRUE(screen.useHint(7));
    EXPECT_TRUE(log.lines.empty());
}

TEST(HintLevelsPuzzle, APuzzleWithoutAWayOnSaysDeadEnd)
{
    HintWorld world("puzzle");
    // Makes sure the game type written into the copied episode was loaded; otherwise the other box
    // text would be expected.
    ASSERT_EQ(world.flow().getCurrentGame()->getGameType(), "puzzle");
    HintedScreen screen;
    world.setHints(2, 1);
    // `next` was left default-built, so there is no reaction to hint at. The one hint set above
    // must remain.
    screen.onHintChosen(2);
    ASSERT_EQ(world.boxes.shown.size(), 1u);
    EXPECT_EQ(world.boxes.shown[0].text, "HINT_PUZZLE_DEADEND");
    EXPECT_EQ(world.hints(2), 1u);
}

// Uses the plain environment instead of HintWorld, so the box goes through the application's
// dialog manager and its queue can be counted.
TEST(HintGhostOnScreen, ATouchedGhostOffersItAndEveryCloseReleasesTheRecord)
{
    ScreensEnvironment env;
    env.makeCurrentGame();
    env.writeLayout(JMessageBox::kDefaultLayoutFile, messageBoxLayout());
    env.application().getConfig()->setUInt("price_ghost_elem", 10);
    env.application().getConfig()->setUInt("ghost_element_unlocks_count", 4);
    Game& game = *env.application().getGameFlow()->getCurrentGame();
    game.setGhostTime("Water", 4000000000);
    // Held by pointer so the test can destroy the screen while the dialog manager still has its
    // box.
    auto screen = std::make_unique<LayoutGroups>();
    screen->setFrame(ofRectangle(0, 0, 320, 568));
    screen->willAppear();
    for (int i = 0; i < 12; ++i)
        screen->update(kHintFrame);
    screen->openFirstFromGrid("Basic");
    for (int i = 0; i < 12; ++i)
        screen->update(kHintFrame);
    // The picture's frame is read only after the 12 frames that follow the opening of the group,
    // so the touch lands where the picture has come to rest.
    const ofRectangle water = screen->getFirstPane().findPicture("Water")->getFrame();
    const ofPoint centre(water.x + water.width / 2, water.y + water.height / 2);
    // The touch down is not reported as taken, yet the touch up at the same point makes the offer.
    EXPECT_FALSE(screen->touchDown(centre));
    screen->touchUp(centre);
    DialogManager& boxes = *env.application().getDialogManager();
    ASSERT_EQ(boxes.getQueuedCount(), 1u);
    ASSERT_EQ(screen->getGhostOffer().pendingCount(), 1u);
    // Closed without an answer: released, nothing bought.
    boxes.closeAll(false);
    EXPECT_EQ(screen->getGhostOffer().pendingCount(), 0u);
    EXPECT_EQ(game.findElement("Water")->getGhostTime(), 4000000000);

    // The screen goes while its box waits: the box closes without it.
    screen->offerGhostElement("Water");
    EXPECT_EQ(boxes.getQueuedCount(), 1u);
    screen.reset();
    boxes.closeAll(false);
    EXPECT_EQ(boxes.getQueuedCount(), 0u);
}
