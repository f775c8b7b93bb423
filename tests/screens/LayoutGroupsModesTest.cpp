// The portrait groups screen over the fixture game with four opened groups:
// transitions and their halfway point, header taps with two panes, an opening
// event during a transition, pending groups from every mode, an element to
// select handed over by another screen, drops on a ghost, the log badge and
// the icons' places handed over by the result screen.
#include "ScreensTestSupport.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/MessageQueue.h"
#include "menus/NotificationInfo.h"
#include "menus/NotificationMng.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "screens/LayoutGroups.h"
#include "ui/JButton.h"
#include "ui/JImage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Ten of these frames, 200 ms, make up a whole opening and five make up half of one. The frame
// counts in the tests rest on this step.
const JTime kModesFrame = JTime::fromMilliseconds(20);

ofPoint modesCentre(const ofRectangle& r)
{
    return ofPoint(r.x + r.width / 2, r.y + r.height / 2);
}

// Records the ghosts offered in place of the screen's own offer, so a test can tell an offer from
// a selection.
struct GhostOffers : LayoutGroups {
    void offerGhostElement(const std::string& name) override { offered.push_back(name); }
    std::vector<std::string> offered;
};

// Counts one kind of event without consuming it.
struct ModesEvents : EventListener {
    explicit ModesEvents(const std::string& name) { subscribe(name); }
    bool onEvent(const Event&) override
    {
        ++count;
        return false;
    }
    int count = 0;
};

class LayoutGroupsModesTest : public ::testing::Test {
protected:
    // Runs three reactions of the fixture game, so that with "Basic" there are four groups to
    // show. The results come from the game's own reaction table and go through the flow as in
    // play.
    void SetUp() override
    {
        env.makeCurrentGame();
        // Steam opens "Vapour", Lava "Rock", Sea "Liquid".
        GameFlow& flow = *env.application().getGameFlow();
        Game& game = *flow.getCurrentGame();
        for (auto [a, b] : {std::pair{"Fire", "Water"}, std::pair{"Earth", "Fire"}, std::pair{"Water", "Water"}}) {
            ReactionSource sources(a, b);
            flow.react(sources, game.findReactionResult(sources));
        }
        // The size is set before the first showing. Places outside the screen are later checked
        // against its edges at 0 and 320.
        screen.setFrame(ofRectangle(0, 0, 320, 568));
        appear();
    }

    // Twelve frames, 240 ms, take the screen through its entrance, so that tests begin in the grid
    // with no transition running. Calling it again starts over from the grid.
    void appear()
    {
        screen.willAppear();
        frames(12);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            screen.update(kModesFrame);
    }

    // Down and up at the same point, with no move between them, so it counts as a tap and not as a
    // drag.
    void tap(const ofPoint& p)
    {
        screen.touchDown(p);
        screen.touchUp(p);
    }

    // Runs until no transition is left, noting every mode reached.
    std::vector<int> settle()
    {
        // The list starts with the mode before any update, so it is never empty, and a run without
        // changes gives just that one mode.
        std::vector<int> modes{screen.getMode()};
        // The first pass runs even when nothing is moving, which gives waiting work a frame to
        // start in. The limit of 200 frames, 4 seconds, ends the loop if a transition never
        // finishes.
        for (int i = 0; i < 200 && (screen.isTransitionRunning() || i == 0); ++i) {
            screen.update(kModesFrame);
            if (screen.getMode() != modes.back())
                modes.push_back(screen.getMode());
        }
        return modes;
    }

    // Must be called in the grid. The first opening has to be finished before the second is asked
    // for. The assertion leaves only this helper on failure, not the test that called it.
    void showBoth(const std::string& first, const std::string& second)
    {
        screen.openFirstFromGrid(first);
        settle();
        screen.openSecondBeside(second);
        settle();
        ASSERT_EQ(screen.getMode(), LayoutGroups::BothOpen);
    }

    // The environment stands before the screen, so it is built first and destroyed last.
    ScreensEnvironment env;
    GhostOffers screen;
};

TEST_F(LayoutGroupsModesTest, AnOpeningIsHalfwayAfterFiveFramesAndDoneAfterTen)
{
    ASSERT_EQ(screen.getMode(), LayoutGroups::Grid);
    ASSERT_EQ(screen.getLiveState().icons.size(), 4u);
    screen.openFirstFromGrid("Rock");
    frames(5);
    // The header fades in evenly: after 100 of 200 ms its alpha is 0.5. The mode changes only at
    // the end, so it still says Grid here.
    EXPECT_NEAR(screen.getFirstPane().header().getAlpha(), 0.5f, 0.01f);
    EXPECT_EQ(screen.getMode(), LayoutGroups::Grid);
    frames(5);
    EXPECT_EQ(screen.getMode(), LayoutGroups::FirstOpen);
    EXPECT_FLOAT_EQ(screen.getFirstPane().header().getAlpha(), 1.0f);
}

TEST_F(LayoutGroupsModesTest, AFirstHeaderTapWithTwoPanesKeepsTheSecond)
{
    showBoth("Basic", "Liquid");
    tap(modesCentre(screen.getFirstPane().header().getFrame()));
    settle();
    // The second pane stays the second one; its group does not move over into the emptied first
    // pane.
    EXPECT_EQ(screen.getMode(), LayoutGroups::SecondOpen);
    EXPECT_EQ(screen.getSecondPane().getGroup(), "Liquid");
    EXPECT_TRUE(screen.getFirstPane().isEmpty());
}

TEST_F(LayoutGroupsModesTest, AnOpeningEventRestartsARunningTransition)
{
    screen.openFirstFromGrid("Basic");
    frames(5);
    // A tap on an icon does nothing now; the event still starts a transition.
    tap(modesCentre(screen.findGroupWidget("Vapour")->getFrame()));
    // The list names the group and then the side; "left" stands for the first pane.
    const std::vector<std::string> open = {"Rock", "left"};
    sendNamedEvent("e_open_group", EventValue(), EventValue(open));
    frames(5);
    // Ten frames have passed since Basic began to open, enough to finish that opening. A
    // transition still running shows that the event started the time afresh, and five more frames
    // then end it.
    EXPECT_TRUE(screen.isTransitionRunning());
    frames(5);
    EXPECT_FALSE(screen.isTransitionRunning());
    EXPECT_EQ(screen.getMode(), LayoutGroups::FirstOpen);
    // Rock has replaced Basic, and the ignored tap on Vapour has left nothing behind in the second
    // pane.
    EXPECT_EQ(screen.getFirstPane().getGroup(), "Rock");
    EXPECT_TRUE(screen.getSecondPane().isEmpty());
}

struct ClickProbe : CommandHandler {
    bool handleCommand(const std::string& cmd, const std::vector<std::string>&) override
    {
        words.push_back(cmd);
        return true;
    }
    std::vector<std::string> words;
};

// The screen passes the back key on as a click on one of its own buttons: "pause" in the grid,
// "back" with a group open.
TEST_F(LayoutGroupsModesTest, TheBackKeyWaitsForTheTransitionAndThenPausesOrGoesBack)
{
    ClickProbe probe;
    CommandDispatcher::instance().registerHandler("probe", &probe);
    for (const char* name : {"pause", "back"}) {
        auto* button = new JButton();
        button->setName(name);
        // The screen takes over the button, so the test must not delete it.
        button->setOwnedByParent(true);
        button->setFrame(ofRectangle(0, 0, 10, 10));
        button->setClickCommand(name, "", "probe");
        screen.addChild(button, 0, true);
    }
    appear();
    screen.onBack();
    EXPECT_EQ(probe.words, std::vector<std::string>{"pause"});
    screen.openFirstFromGrid("Basic");
    frames(5);
    // A press during a transition is dropped, not kept for later. If it were kept, the final list
    // would hold "back" twice.
    screen.onBack();
    EXPECT_EQ(probe.words.size(), 1u);
    settle();
    screen.onBack();
    EXPECT_EQ(probe.words, (std::vector<std::string>{"pause", "back"}));
    // The probe is a local and the dispatcher outlives it, so it has to be taken out here.
    CommandDispatcher::instance().unregisterHandler("probe", &probe);
}

TEST_F(LayoutGroupsModesTest, PendingGroupsArriveOneTransitionAtATime)
{
    struct Case {
        const char* start;  // "grid", "first", "second" or "both"
        std::string f;
        std::string s;
        std::vector<int> modes;
    };
    // Modes are 1 for the grid, 2 for the first pane, 3 for the second and 4 for both. From Basic
    // and Liquid to Rock and Vapour the way is 4, 3, 1, 2, 4: close the first, close the second,
    // open Rock, open Vapour. A wanted group that is already open stays, so Basic and Rock need
    // only 4, 2, 4.
    const std::vector<Case> cases = {
        {"grid", "Rock", "Vapour", {1, 2, 4}},
        {"first", "Rock", "Vapour", {2, 1, 2, 4}},
        {"first", "Basic", "", {2}},
        {"first", "Vapour", "Basic", {2, 4}},
        {"second", "Basic", "Liquid", {3, 4}},
        {"second", "Rock", "", {3, 1, 2}},
        {"both", "Rock", "Vapour", {4, 3, 1, 2, 4}},
        {"both", "Liquid", "Basic", {4}},
        {"both", "Basic", "Rock", {4, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.f + "/" + c.s);
        // All cases share one screen, so each has to be brought back to the grid first.
        appear();
        const std::string start = c.start;
        if (start == "first") {
            screen.openFirstFromGrid("Basic");
            settle();
        } else if (start == "second") {
            screen.openSecondFromGrid("Basic");
            settle();
        } else if (start == "both") {
            showBoth("Basic", "Liquid");
        }
        screen.setPendingGroups(c.f, c.s);
        screen.advancePendingGroups();
        // The steps after the first are started by the screen's own updates; the test calls
        // advancePendingGroups only once.
        EXPECT_EQ(settle(), c.modes);
        // Compared as sets because the side does not count: with Basic in the first pane, a wish
        // for Vapour and Basic leaves Basic there and opens Vapour beside it.
        std::set<std::string> shown;
        for (const ElementPane* pane : {&screen.getFirstPane(), &screen.getSecondPane()})
            if (!pane->isEmpty())
                shown.insert(pane->getGroup());
        std::set<std::string> goal{c.f};
        if (!c.s.empty())
            goal.insert(c.s);
        EXPECT_EQ(shown, goal);
    }
}

TEST_F(LayoutGroupsModesTest, AnElementToSelectOpensItsGroupAfterTheEntrance)
{
    // The message has to be waiting before the screen appears.
    env.application().getMessageQueue().addMessage("SELECT_ELEMENT", "Steam");
    screen.willAppear();
    settle();
    // The first settle ends with the entrance. One more frame lets the screen begin opening the
    // element's group, and the second settle sees that through.
    frames(1);
    settle();
    EXPECT_EQ(screen.getMode(), LayoutGroups::FirstOpen);
    EXPECT_EQ(screen.getFirstPane().getGroup(), "Vapour");
    EXPECT_TRUE(screen.isElementSelected("Steam"));
    EXPECT_TRUE(screen.offered.empty());

    // A ghost is offered instead of selected.
    env.application().getGameFlow()->getCurrentGame()->findElement("Lava")->setGhostTime(INT64_MAX);
    env.application().getMessageQueue().addMessage("SELECT_ELEMENT", "Lava");
    screen.willAppear();
    settle();
    frames(1);
    settle();
    // Holds Lava alone, so Steam was never offered. The ghost's group is still opened, as the next
    // check shows.
    EXPECT_EQ(screen.offered, std::vector<std::string>{"Lava"});
    EXPECT_EQ(screen.getFirstPane().getGroup(), "Rock");
    EXPECT_FALSE(screen.isElementSelected("Lava"));
}

TEST_F(LayoutGroupsModesTest, ADropOnAGhostOffersItAndTriesNothing)
{
    showBoth("Basic", "Rock");
    // With the largest 64-bit value Lava counts as a ghost for the whole test.
    env.application().getGameFlow()->getCurrentGame()->findElement("Lava")->setGhostTime(INT64_MAX);
    ModesEvents failures("event_element_reaction_failed");
    // Both frames are copied before any touch, so the drag uses the places as they were at rest.
    ofRectangle water = screen.getFirstPane().findPicture("Water")->getFrame();
    ofRectangle lava = screen.getSecondPane().findPicture("Lava")->getFrame();
    tap(modesCentre(water));
    ASSERT_TRUE(screen.isElementSelected("Water"));
    // The drag starts on the element selected just before. Letting go over the ghost must also
    // clear that selection.
    screen.touchDown(modesCentre(water));
    screen.touchMoved(modesCentre(lava));
    screen.touchUp(modesCentre(lava));
    EXPECT_EQ(screen.offered, std::vector<std::string>{"Lava"});
    // No reaction was handed over, no failure was sent and nothing shakes: the drop ended at the
    // offer.
    EXPECT_FALSE(env.application().getMessageQueue().hasMessage("REACTION_ELEMENTS"));
    EXPECT_EQ(failures.count, 0);
    EXPECT_FALSE(screen.isElementSelected("Water"));
    EXPECT_EQ(screen.getShakeCount(), 0u);
}

TEST_F(LayoutGroupsModesTest, TheLogBadgeShowsAtMostThreeNewEntries)
{
    auto* toolbar = new Widget("toolbar");
    auto* log = new Widget("log");
    auto* badge = new JImage("badge");
    // The cast gives all three entries the same type, which a braced list in a range-for needs.
    // Each widget is then owned by its parent, so the screen cleans up the whole chain.
    for (Widget* w : {toolbar, log, static_cast<Widget*>(badge)})
        w->setOwnedByParent(true);
    screen.addChild(toolbar, 0, true);
    toolbar->addChild(log, 0, true);
    log->addChild(badge, 0, true);
    for (const char* name : {"interface/new1.png", "interface/new2.png", "interface/new3.png"})
        env.addPicture(name, 10, 10);
    env.application().createNotifications();
    NotificationMng& notifications = *env.application().getNotificationMng();
    // Five entries against three pictures: the number is capped, so new3 is shown.
    for (int i = 0; i < 5; ++i)
        notifications.add(new NotificationInfo("KEY", "", "", "", ""));
    appear();
    EXPECT_EQ(screen.getBadgeImage(), "interface/new3.png");
    EXPECT_NE(badge->getImage(), nullptr);
    notifications.resetNewInLogCount();
    appear();
    EXPECT_EQ(screen.getBadgeImage(), "");
    EXPECT_EQ(badge->getImage(), nullptr);
}

TEST_F(LayoutGroupsModesTest, AHandedOverPlaceWinsOverTheSideOfTheScreen)
{
    // Each line holds a group and its x, y, width and height. The second line shows the quoting: a
    // name with a comma stands in quotes and a doubled quote means one, which gives a,"b". No such
    // group exists here, and the entry must not disturb the others.
    env.application().getMessageQueue().addMessage("GROUPS_INITIAL", "Rock,11,22,33,44\n\"a,\"\"b\"\"\",1,2,3,4");
    screen.willAppear();
    // An update of zero length, so the icons are seen at their starting places before they move.
    screen.update(JTime());
    GroupImage* rock = screen.findGroupWidget("Rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->getFrame(), ofRectangle(11, 22, 33, 44));
    // The others wait outside the screen.
    EXPECT_LE(screen.findGroupWidget("Basic")->getFrame().x + screen.findGroupWidget("Basic")->getFrame().width, 0);
    EXPECT_GE(screen.findGroupWidget("Vapour")->getFrame().x, 320);
}

} // namespace
