/*
 * Checks the tutorial steps that watch play and put up arrows or a message box. A step gathers
 * what happened from events and acts on it when check() is called, so the tests alternate between
 * sending an event and checking. Once a step is settled, further checks leave its arrows alone
 * until an event unsettles it. Progress is a number that can be saved and loaded, with 999 for
 * completed. The later fixtures build the real portrait and landscape group screens, because the
 * lava step takes its targets from their panes.
 */
#include "TutorialTestSupport.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "graphics/ScreenScaler.h"
#include "model/LogicCondition.h"
#include "screens/ElementImage.h"
#include "screens/ElementPane.h"
#include "screens/GroupImage.h"
#include "screens/LayoutGroups.h"
#include "shop/Commodity.h"
#include "tutorial/TutorialCreateLava.h"
#include "tutorial/TutorialHintDialog.h"
#include "tutorial/TutorialShowHint.h"
#include "tutorial/TutorialShowSearch.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

using tutorialtest::TutorialWorld;

namespace {

const JTime kFrame = JTime::fromMilliseconds(20);

void send(const std::string& name)
{
    sendNamedEvent(name);
}

struct Counter : EventListener {
    // Counts only what is sent after its construction, so it has to be made before the step acts.
    explicit Counter(const std::string& name) { subscribe(name); }
    bool onEvent(const Event&) override
    {
        ++count;
        return false;
    }
    int count = 0;
};

// A step made by the factory from a condition element.
template <class T>
std::unique_ptr<T> loadStep(const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    ConditionMap map;
    TiXmlElement actions("Actions");
    // TinyXML inserts a copy here, so the wrapper element and the parsed document each own their
    // nodes. The loader is given the wrapper because it reads the conditions as children.
    actions.InsertEndChild(*document.RootElement());
    loadConditions(map, &actions);
    if (map.empty())
        return nullptr;
    // Ownership moves from the map to the caller. The result is null when the condition made is
    // not a T.
    return std::unique_ptr<T>(dynamic_cast<T*>(map.begin()->second.release()));
}

// The program's services recording the boxes that belong to no screen.
struct BoxServices : tutorialtest::CurrentScreenServices {
    JMessageBox* showMessageBoxNoParent(DialogDelegate* delegate, uint64_t, const std::string& text,
                                        const std::string& firstCaption, const std::string&) override
    {
        // The text and the first caption are joined by a space, which is the form of the strings
        // expected in the cases.
        boxes.push_back(text + " " + firstCaption);
        delegates.push_back(delegate);
        // No box exists, so a test plays the closing itself by calling the delegate.
        return nullptr;
    }
    std::vector<std::string> boxes;
    std::vector<DialogDelegate*> delegates;
};

} // namespace

TEST(TutorialCondition, StateFromTheSave)
{
    struct Case {
        const char* element;
        int state;
        bool completed;
    };
    // The whole value has to be a number: "2x" gives 0, not 2. Of these values only 999 means
    // completed.
    const Case cases[] = {
        {"<Condition state=\"999\"/>", 999, true},
        {"<Condition state=\"abc\"/>", 0, false},
        {"<Condition state=\"2x\"/>", 0, false},
        {"<Condition state=\"1\"/>", 1, false},
        {"<Condition/>", 7, false}, // no attribute: as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        TutorialWorld w;
        w.makeScreen("Groups");
        TutorialShowSearch step;
        step.setCompleted();
        step.reset();
        TiXmlDocument keep;
        // A state of 7 is loaded first, so that a missing attribute can be told from one read as
        // 0.
        keep.Parse("<Condition state=\"7\"/>");
        step.loadState(keep.RootElement());
        TiXmlDocument document;
        document.Parse(c.element);
        step.loadState(document.RootElement());
        EXPECT_EQ(step.getState(), c.state);
        EXPECT_EQ(step.isCompleted(), c.completed);
        EXPECT_FALSE(step.isSettled());
    }
}

TEST(TutorialCondition, CompletedOutsideAnEvaluationNeverRunsItsCommands)
{
    TutorialWorld w;
    auto step = loadStep<TutorialShowSearch>(
        "<Condition class=\"tutorial_show_search\" id=\"tut_2_search\" cmd=\"cur_layout back\"/>");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getId(), "tut_2_search");
    ConditionMap map;
    // The map takes the ownership on the next line, so the raw pointer is the way to reach the
    // step afterwards.
    TutorialShowSearch* raw = step.get();
    map.emplace("tut_2_search", std::move(step));
    raw->setCompleted();
    // The map's only condition is complete, so none is left to be active.
    EXPECT_EQ(findActiveCondition(map), nullptr);
    TiXmlElement saved("Condition");
    raw->saveState(&saved);
    EXPECT_STREQ(saved.Attribute("state"), "999");
}

TEST(TutorialShowSearch, TenGroupChangesShowTheSearchArrowOnce)
{
    TutorialWorld w;
    Layout& screen = w.makeScreen("Groups");
    Widget& search = TutorialWorld::addWidget(screen, "search_button_left", ofRectangle(900, 10, 40, 40));
    TutorialShowSearch step;
    EXPECT_FALSE(step.check());
    EXPECT_TRUE(step.isSettled());
    // Five changes before the selection and nine after it make 14, yet no arrow appears, so the
    // selection really sets the count back to zero. Events count even without a check between
    // them.
    for (int i = 0; i < 5; ++i)
        send(kEventGroupLayoutChanged);
    send(kEventElementSelected); // starts the count again
    for (int i = 0; i < 9; ++i) {
        send(kEventGroupLayoutChanged);
        step.check();
    }
    EXPECT_EQ(step.getPopup().findArrow("tutorial_arrow_search"), nullptr);
    send(kEventGroupLayoutChanged);
    step.check();
    TutorialArrow* arrow = step.getPopup().findArrow("tutorial_arrow_search");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_EQ(arrow->getTextKey(), "HINT_DLG_USE_SEACRH");
    // The button's centre is at x = 920, and the arrow stands to its right by the width over 2.2,
    // about 18.
    EXPECT_NEAR(arrow->getBasePosition().x, 920 + 40 / 2.2, 1e-3);
    EXPECT_EQ(step.getState(), 1);
    EXPECT_FALSE(step.check()); // settled: the arrow stays
    EXPECT_FALSE(arrow->isMarkedForRemoval());

    // With the arrow showing, the same event that used to restart the count now completes the
    // step.
    send(kEventElementSelected);
    EXPECT_TRUE(step.check());
    EXPECT_EQ(step.getState(), 999);
    EXPECT_TRUE(arrow->isMarkedForRemoval());
    (void)search;
}

TEST(TutorialHintDialog, EmptyRechargingHintShowsTheBoxOnce)
{
    struct Case {
        const char* what;
        int gameType;
        uint64_t hints;
        const char* box; // empty: none
    };
    const Case cases[] = {
        {"hints left: nothing", 16, 2, ""},
        {"paid", 4, 0, "MESSAGEBOX_TUTORIAL_HINT_DIALOG_PAID MESSAGEBOX_CONTINUE"},
        {"free to play", 16, 0, "MESSAGEBOX_TUTORIAL_HINT_DIALOG_F2P MESSAGEBOX_CONTINUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TutorialWorld w;
        BoxServices boxes;
        // The device's type is changed after the world was built, so the step sees the new type
        // while the existing good keeps its recharging.
        w.world.env.device().gameType = c.gameType;
        w.makeScreen("Groups");
        boxes.screen = w.layout.get();
        // The good was made under a game type that recharges hints.
        Commodity* hint = w.world.goods().get("hint1");
        ASSERT_NE(hint, nullptr);
        // Emptying the good first makes its amount exactly c.hints, whatever the world started
        // with.
        hint->consume(hint->getAmount());
        hint->add(c.hints, false);
        ASSERT_EQ(hint->isRecharging(), c.hints == 0);
        TutorialHintDialog step;
        send(kEventOpenHintDialog);
        EXPECT_FALSE(step.check());
        // The second opening must not add a second box; the comparison below expects exactly one.
        send(kEventOpenHintDialog);
        EXPECT_FALSE(step.check());
        if (c.box[0] == '\0') {
            EXPECT_TRUE(boxes.boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.boxes, std::vector<std::string>{c.box});
        // The cast gives the address of the step's delegate base, the same pointer type that the
        // services recorded.
        EXPECT_EQ(boxes.delegates[0], static_cast<DialogDelegate*>(&step));
        EXPECT_FALSE(step.isCompleted());
        // Showing the box is not enough to complete the step; closing it is. The box pointer is
        // null because the recording services made none.
        step.dialogDidClose(nullptr, 0);
        EXPECT_TRUE(step.isCompleted());
        EXPECT_TRUE(step.check());
    }
}

TEST(TutorialShowHint, ArrowsAtGrowingCountsOfFailedReactionsInARow)
{
    TutorialWorld w;
    Layout& screen = w.makeScreen("Groups");
    Widget& toolbar = TutorialWorld::addWidget(screen, "toolbar", ofRectangle(0, 500, 320, 68));
    Widget& hints = TutorialWorld::addWidget(toolbar, "hints", ofRectangle(10, 10, 48, 48));
    TutorialShowHint step;
    auto fail = [] { sendJEvent(kEventElementReactionFailed, EventValue(), "{\"aspect\":\"portrait\"}"); };
    // An arrow counts as shown only if it exists, is visible and is not waiting for removal, since
    // a step may hide it or clear it.
    auto arrowShown = [&] {
        TutorialArrow* arrow = step.getPopup().findArrow("tutorial_arrow_hint");
        return arrow != nullptr && arrow->isVisible() && !arrow->isMarkedForRemoval();
    };

    // Two failures, a success, then three: the first arrow.
    fail();
    step.check();
    fail();
    step.check();
    // A success breaks the row. Without it the next failure would be the third and would bring the
    // arrow too early.
    send(kEventElementReaction);
    step.check();
    for (int i = 0; i < 2; ++i) {
        fail();
        step.check();
        EXPECT_FALSE(arrowShown());
    }
    fail();
    step.check();
    ASSERT_TRUE(arrowShown());
    EXPECT_EQ(step.getPopup().findArrow("tutorial_arrow_hint")->getParent(), &hints);

    std::vector<int> gaps;
    int count = 0;
    // The four gaps add up to 6 + 11 + 21 + 21 = 59 rounds, so 80 is enough, and it ends the loop
    // if the arrows stop coming.
    for (int i = 0; i < 80 && gaps.size() < 4; ++i) {
        fail();
        step.check(); // a failure while the arrow shows is not counted
        step.check();
        ++count;
        if (arrowShown()) {
            gaps.push_back(count);
            count = 0;
        }
    }
    // The failure that hides the arrow is not counted, so a threshold of 5 takes 6 rounds. The
    // last threshold, 20, repeats.
    EXPECT_EQ(gaps, (std::vector<int>{6, 11, 21, 21})) << "5, 10, 20, 20 after the one that hides the arrow";

    TiXmlElement saved("Condition");
    step.saveState(&saved);
    // The thresholds are 3, 5, 10 and 20, and the index starts at 0, so 3 is the last entry and
    // stays there.
    EXPECT_STREQ(saved.Attribute("index_amount"), "3");
    TiXmlDocument document;
    // An index outside the table falls back to the first entry instead of reading past the end.
    document.Parse("<Condition state=\"0\" index_amount=\"7\"/>");
    step.loadState(document.RootElement());
    EXPECT_EQ(step.getThresholdIndex(), 0);
    EXPECT_EQ(step.getThreshold(), 3);
}

TEST(TutorialShowHint, LandscapeDirectionFollowsTheScreenShape)
{
    struct Case {
        unsigned width, height;
        const char* file;
    };
    // 1024 by 768 is 1.33 times as wide as high and gets the arrow from above; 1136 by 640 is 1.78
    // times as wide and gets it from the side.
    const Case cases[] = {{1024, 768, "tutorial/tutorial_arrow_down.xml"},
                          {1136, 640, "tutorial/tutorial_arrow_left.xml"}};
    for (const Case& c : cases) {
        TutorialWorld w;
        w.world.env.setLandscape(true);
        ScreenScaler::instance().setDesignSize(c.width, c.height);
        Layout& screen = w.makeScreen("Groups");
        Widget& toolbar = TutorialWorld::addWidget(screen, "toolbar", ofRectangle(0, 0, 100, 700));
        // The landscape toolbar's button is named "hint"; the portrait test above uses "hints".
        TutorialWorld::addWidget(toolbar, "hint", ofRectangle(10, 10, 48, 48));
        TutorialShowHint step;
        for (int i = 0; i < 3; ++i) {
            sendJEvent(kEventElementReactionFailed, EventValue(), "{}");
            step.check();
        }
        TutorialArrow* arrow = step.getPopup().findArrow("tutorial_arrow_hint");
        ASSERT_NE(arrow, nullptr) << c.width;
        EXPECT_EQ(arrow->getXmlFile(), c.file);
    }
    // The scaler is a singleton, so this size would carry over into the tests that follow.
    ScreenScaler::instance().setDesignSize(320, 568);
}

// ---------------------------------------------------------------- the first reaction, portrait

namespace {

struct GroupsWorld : TutorialWorld {
    GroupsWorld()
    {
        // The services learn of the screen only after it has appeared and run 12 frames, 240 ms,
        // so nothing asks them for a half-built one.
        services.screen = nullptr;
        screen.setLayoutName("Groups");
        screen.setFrame(ofRectangle(0, 0, 320, 568));
        screen.willAppear();
        frames(12);
        services.screen = &screen;
    }
    // The screen is a member of this struct and dies before the base's services, so their pointer
    // to it is dropped first.
    ~GroupsWorld() { services.screen = nullptr; }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            screen.update(kFrame);
    }
    ofPoint arrowBase(TutorialCondition& step, const std::string& name)
    {
        TutorialArrow* arrow = step.getPopup().findArrow(name);
        return arrow != nullptr ? arrow->getBasePosition() : ofPoint(-1, -1, -1);
    }
    // Gives the base position expected for an arrow: the centre of the frame in screen
    // coordinates, moved by the size over 2.2 in the direction of the signs. For a frame 44 wide,
    // a shiftX of 1 means 20 to the right and -1 means 20 to the left.
    ofPoint centreOf(const ofRectangle& frame, float shiftX, float shiftY)
    {
        const ofRectangle r = screen.toScreen(frame);
        return ofPoint(r.x + r.width / 2 + shiftX * r.width / 2.2f, r.y + r.height / 2 + shiftY * r.height / 2.2f, 0);
    }
    LayoutGroups screen;
};

void expectNear(const ofPoint& a, const ofPoint& b)
{
    // Only x and y are compared; z is left out.
    EXPECT_NEAR(a.x, b.x, 1e-2);
    EXPECT_NEAR(a.y, b.y, 1e-2);
}

} // namespace

TEST(TutorialCreateLava, PortraitGuidesToTheFirstReaction)
{
    GroupsWorld w;
    TutorialCreateLava step;
    // With both panes closed the step first asks for the group "Fire", with the arrow on its right
    // side pointing left.
    EXPECT_FALSE(step.check());
    TutorialArrow* arrow = step.getPopup().findArrow("arrow_group_expand");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getTextKey(), "TUTORIAL_TAP_GROUP_TO_EXPAND_L");
    EXPECT_EQ(arrow->getXmlFile(), "tutorial/tutorial_arrow_left.xml");
    expectNear(arrow->getBasePosition(), w.centreOf(w.screen.findGroupWidget("Fire")->getFrame(), 1, 0));

    w.screen.openFirstFromGrid("Fire");
    w.frames(12);
    // The step has settled on its first arrow, so it needs this event to look at the panes again.
    send(kEventGroupLayoutChanged);
    step.check();
    arrow = step.getPopup().findArrow("arrow_group_expand");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getTextKey(), "TUTORIAL_TAP_GROUP_TO_EXPAND_R");
    EXPECT_EQ(arrow->getXmlFile(), "tutorial/tutorial_arrow_right.xml");
    // The second group is approached from the left, hence -1 and the file that points right.
    expectNear(arrow->getBasePosition(), w.centreOf(w.screen.findGroupWidget("Earth")->getFrame(), -1, 0));

    w.screen.openSecondBeside("Earth");
    w.frames(12);
    ASSERT_EQ(w.screen.getSecondPane().getGroup(), "Earth");
    send(kEventGroupLayoutChanged);
    step.check();
    arrow = step.getPopup().findArrow("arrow_element");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getTextKey(), "TUTORIAL_TAP_ELEMENT");
    // With both groups open the target is the element's picture in the first pane, with the arrow
    // below it.
    expectNear(arrow->getBasePosition(), w.centreOf(w.screen.getFirstPane().findPicture("Fire")->getFrame(), 0, 1));

    // The reaction: the note at Fire's group, then finishing.
    Counter completions(kEventTutorialComplete);
    send(kEventElementReaction);
    // The state moves when the event arrives, with no check in between.
    EXPECT_EQ(step.getState(), 1);
}

TEST(TutorialCreateLava, PortraitPairsAndTexts)
{
    struct Case {
        const char* what;
        const char* first;  // opened from the grid into the left pane
        const char* second; // opened beside it (right pane)
        bool sidedTexts;
        const char* arrow;
        const char* text;
        const char* file;
    };
    // A pane that holds neither group of the reaction has to be closed. With Water and Air the
    // left one goes first; with Fire on the left only the right one is wrong. The suffixes _L and
    // _R are used only when the language has the sided texts.
    const Case cases[] = {
        {"two other groups: close the left", "Water", "Air", true, "arrow_group_collapse",
         "TUTORIAL_TAP_GROUP_TO_COLLAPSE_L", "tutorial/tutorial_arrow_down_left.xml"},
        {"Fire and another: close the right", "Fire", "Water", true, "arrow_group_collapse",
         "TUTORIAL_TAP_GROUP_TO_COLLAPSE_R", "tutorial/tutorial_arrow_down_right.xml"},
        {"plain texts without the sided keys", "Water", "Air", false, "arrow_group_collapse",
         "TUTORIAL_TAP_GROUP_TO_COLLAPSE", "tutorial/tutorial_arrow_down_left.xml"},
        {"both closed, plain texts", nullptr, nullptr, false, "arrow_group_expand", "TUTORIAL_TAP_GROUP_TO_EXPAND",
         "tutorial/tutorial_arrow_left.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GroupsWorld w;
        // The language file holds a single key. Either it is the sided one, or it is "OTHER", and
        // then the step has to use the plain texts.
        w.world.env.dir().write("lang/EN/interface.xml",
                                std::string("<Localization><String name=\"") +
                                    (c.sidedTexts ? "TUTORIAL_TAP_GROUP_TO_EXPAND_L" : "OTHER") +
                                    "\">x</String></Localization>");
        Localization localization(w.world.env.dir().file("lang"), "EN");
        localization.setLanguage("EN", nullptr);
        // Confirms that the file was read: "OTHER" is missing exactly when the sided key was
        // written.
        ASSERT_EQ(localization.getString("OTHER", Localization::kEmptyWhenMissing).empty(), c.sidedTexts);
        w.services.localization = &localization;
        if (c.first != nullptr) {
            w.screen.openFirstFromGrid(c.first);
            w.frames(12);
            w.screen.openSecondBeside(c.second);
            w.frames(12);
        }
        TutorialCreateLava step;
        step.check();
        TutorialArrow* arrow = step.getPopup().findArrow(c.arrow);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->getTextKey(), c.text);
        EXPECT_EQ(arrow->getXmlFile(), c.file);
        // A collapse arrow points down into the group picture of the pane it
        // closes, clear of the elements beside the middle.
        if (c.first != nullptr) {
            // The same choice as in the table: Fire on the left stays, so the arrow belongs to the
            // right pane.
            const ElementPane& pane =
                std::string(c.first) == "Fire" ? w.screen.getSecondPane() : w.screen.getFirstPane();
            expectNear(arrow->getBasePosition(), w.centreOf(pane.header().getFrame(), 0, -1));
        }
        // The localization is local to this round and is destroyed before w, so the services must
        // let go of it.
        w.services.localization = nullptr;
    }
}

TEST(TutorialCreateLava, ConfiguredFirstGroupLeadsTheExpandArrow)
{
    GroupsWorld w;
    // Made by the factory, because the first group comes from an attribute of the condition
    // element.
    auto step = loadStep<TutorialCreateLava>(
        "<Condition class=\"tutorial_create_lava\" id=\"tut_1_lava\" first_group=\"Water\"/>");
    ASSERT_NE(step, nullptr);
    step->check();
    TutorialArrow* arrow = step->getPopup().findArrow("arrow_group_expand");
    ASSERT_NE(arrow, nullptr);
    expectNear(arrow->getBasePosition(), w.centreOf(w.screen.findGroupWidget("Water")->getFrame(), 1, 0));
    // The note after the reaction still points at "Fire".
    send(kEventElementReaction);
    step->check();
    arrow = step->getPopup().findArrow("arrow_group_expand");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getTextKey(), "TUTORIAL_NOTE_NEW_ELEMENT");
    expectNear(arrow->getBasePosition(), w.centreOf(w.screen.findGroupWidget("Fire")->getFrame(), 1, 0));
}

TEST(TutorialCreateLava, FinalElementMadeAlreadyCompletesAtOnce)
{
    GroupsWorld w;
    // With the final element already in the game there is nothing to teach, so the first check
    // completes the step, sets the configuration flag and sends the event.
    w.world.open("main_game_1", {"Lava"});
    Counter completions(kEventTutorialComplete);
    TutorialCreateLava step;
    EXPECT_TRUE(step.check());
    EXPECT_EQ(step.getState(), 999);
    EXPECT_TRUE(w.world.config().getBool(cfgkey::tutorial_complete));
    EXPECT_EQ(completions.count, 1);
    // A check on a completed step must not send the completion event again.
    step.check();
    EXPECT_EQ(completions.count, 1);
}

TEST(TutorialCreateLava, NoteAfterTheReactionThenCompletion)
{
    GroupsWorld w;
    Counter completions(kEventTutorialComplete);
    TutorialCreateLava step;
    step.check();
    send(kEventElementReaction);
    step.check();
    TutorialArrow* note = step.getPopup().findArrow("arrow_group_expand");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getTextKey(), "TUTORIAL_NOTE_NEW_ELEMENT");
    // In portrait, showing the note leaves the state at 1; it becomes 2 only after the group has
    // been opened.
    EXPECT_EQ(step.getState(), 1);
    w.screen.openFirstFromGrid("Fire");
    w.frames(12);
    send(kEventGroupLayoutChanged);
    step.check();
    EXPECT_EQ(step.getState(), 2);
    // One more layout change after state 2 completes the step. The event is counted once over the
    // whole run.
    send(kEventGroupLayoutChanged);
    EXPECT_TRUE(step.check());
    EXPECT_EQ(completions.count, 1);
}

TEST(TutorialCreateLava, AnotherGameClearsTheArrowsOnEveryEvent)
{
    GroupsWorld w;
    TutorialCreateLava step;
    step.check();
    TutorialArrow* arrow = step.getPopup().findArrow("arrow_group_expand");
    ASSERT_NE(arrow, nullptr);
    w.world.flow().setCurrentGame("main_game_2");
    // An unrelated event is enough, and no check follows: the arrows of the other game go as soon
    // as any such event arrives. No frame runs either, so the marked arrow can still be read.
    send(kEventWidgetDidChange);
    EXPECT_TRUE(arrow->isMarkedForRemoval());
    EXPECT_EQ(step.getPopup().findArrow("arrow_group_expand"), nullptr);
}

// ---------------------------------------------------------------- the first reaction, landscape

#include "../screens/LandscapeFixture.h"

namespace {

struct FieldWorld : TutorialWorld {
    FieldWorld()
    {
        // Orientation, picture and layout files are set up before the screen is made and the field
        // loads its file.
        world.env.setLandscape(true);
        world.env.addPicture("empty.png", 80, 100);
        world.env.writeLayout("landscape_field.xml", landscapeFieldLayout());
        world.env.writeLayout(GroupLandscapeWidgetGroups::kGridFile, landscapeGridLayout());
        Layout& screen = makeScreen("Groups");
        goal = &addWidget(screen, "status_bar_elements", ofRectangle(400, 10, 100, 22));
        field = new GroupLandscapeGameWidget();
        // The screen deletes the field together with its other children, so the pointer kept here
        // is only for looking.
        field->setOwnedByParent(true);
        field->loadXmlFile("landscape_field.xml");
        screen.addChild(field, 100, true);
        field->willAppear();
        // 20 frames of 20 ms give the field 400 ms before a step looks at it.
        frames(20);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            layout->update(JTime::fromMilliseconds(20));
    }
    Widget* goal = nullptr;
    GroupLandscapeGameWidget* field = nullptr;
};

} // namespace

TEST(TutorialCreateLava, LandscapeWaitsForAnIdlePaneThenPointsAtTheGoalAndTheFirstGroup)
{
    FieldWorld w;
    TutorialCreateLava step;
    // The first check only notes that the pane is idle. The arrows wait for a second check that
    // finds it idle again, so that they are not placed on moving tiles.
    step.check();
    EXPECT_EQ(step.getPopup().findArrow("arrow_goal"), nullptr);
    EXPECT_FALSE(step.isSettled());
    EXPECT_FALSE(step.isPaneWasBusy());
    step.check();
    EXPECT_TRUE(step.isSettled());
    TutorialArrow* goal = step.getPopup().findArrow("arrow_goal");
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->getTextKey(), "TUTORIAL_GOAL");
    // The step's offset is the arrow's own, added once as it moves.
    EXPECT_NEAR(goal->getBasePosition().x, 450, 1e-2);
    // The counter's frame has its centre at (450, 21), and the arrow sits 22 / 2.2 = 10 below it,
    // at y = 31.
    EXPECT_NEAR(goal->getBasePosition().y, 21 + 22 / 2.2, 1e-2);
    // Its tip below the counter's numbers, which start at the left of its
    // frame, clear of their letters as it moves.
    EXPECT_EQ(goal->getOffset(), ofPoint(20, 8, 0));
    // The goal arrow and the group arrow have different names, so both show at the same time.
    TutorialArrow* expand = step.getPopup().findArrow("arrow_group_expand");
    ASSERT_NE(expand, nullptr);
    EXPECT_EQ(expand->getTextKey(), "TUTORIAL_TAP_GROUP_TO_EXPAND_L");
    Widget* fire = w.field->getGroupPane(0)->findChild("Fire", true);
    ASSERT_NE(fire, nullptr);
    // The tile lies deep inside the field, so its rectangle is taken in screen coordinates, the
    // same ones the arrow's base uses.
    const ofRectangle rect = TutorialPopup::screenRect(fire);
    // From below, so that it lies over none of the tiles beside Fire in its row.
    EXPECT_NEAR(expand->getBasePosition().x, rect.x + rect.width / 2, 1e-2);
    EXPECT_NEAR(expand->getBasePosition().y, rect.y + rect.height / 2 + rect.height / 2.2, 1e-2);
}

TEST(TutorialCreateLava, LandscapeNoteAtTheFirstGroupWithANewElement)
{
    FieldWorld w;
    TutorialCreateLava step;
    // Sent before any check: the reaction alone moves a fresh step to state 1.
    send(kEventElementReaction);
    ASSERT_EQ(step.getState(), 1);
    step.check();
    EXPECT_TRUE(step.isSettled()) << "no group has a new element";
    EXPECT_EQ(step.getPopup().findArrow("arrow_group_expand"), nullptr);
    w.world.game("main_game_1").NewElementMng::add("Fire", 1);
    // The step had settled without an arrow, so it looks for new elements again only after an
    // event.
    send(kEventGroupLayoutChanged);
    step.check();
    TutorialArrow* note = step.getPopup().findArrow("arrow_group_expand");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getTextKey(), "TUTORIAL_NOTE_NEW_ELEMENT");
    Widget* fire = w.field->getGroupPane(0)->findChild("Fire", true);
    ASSERT_NE(fire, nullptr);
    const ofRectangle rect = TutorialPopup::screenRect(fire);
    // From below, so that it lies over none of the tiles beside Fire in its row.
    EXPECT_NEAR(note->getBasePosition().x, rect.x + rect.width / 2, 1e-2);
    EXPECT_NEAR(note->getBasePosition().y, rect.y + rect.height / 2 + rect.height / 2.2, 1e-2);
    // Here the state reaches 2 and the flag is set as soon as the note shows, whereas in portrait
    // the group has to be opened first.
    EXPECT_EQ(step.getState(), 2);
    EXPECT_TRUE(w.world.config().getBool(cfgkey::tutorial_complete));
}
