// The portrait groups screen over the fixture game: taps open a group in a
// 0.2-second transition, a drop reacts and queues the reaction document, a
// failed pair announces itself in valid JSON; element picture touches.
#include "ScreensTestSupport.h"

#include "core/CSVParser.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Json.h"
#include "core/MessageQueue.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/LayoutGroups.h"
#include "screens/LayoutReaction.h"
#include "screens/LayoutReactionResultPortrait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plays the portrait groups screen, the reaction screen and a single element picture without a
// running main loop: touches are sent by hand and time passes only when a test calls update. Each
// step is 20 ms, so ten steps make up one 0.2-second transition. What happened is read back from
// the screen itself, from messages popped off the application's queue and from events caught by a
// listener. A queued message has to be in place before the reaction screen appears, because that
// is when it is read.
const JTime kFrame = JTime::fromMilliseconds(20);

// Keeps one string per event received, whichever form the payload came in, so that a test can
// count the events as well as parse what they carried.
struct Recorder : EventListener {
    explicit Recorder(const std::string& name) { subscribe(name); }
    bool onEvent(const Event& event) override
    {
        const char* text = event.data.text();
        Json* json = event.data.json();
        // Plain text wins, then JSON turned into text. An event with neither still adds an empty
        // string, which keeps the count right.
        texts.push_back(text != nullptr ? text : json != nullptr ? json->toString("") : std::string());
        return false;
    }
    std::vector<std::string> texts;
};

struct GhostCounting : LayoutGroups {
    // Replaces the base class's handling, so an offered element is only noted by name.
    void offerGhostElement(const std::string& name) override { offered.push_back(name); }
    std::vector<std::string> offered;
};

// For a frame at (10, 20) of 80 by 100 this gives (50, 70).
ofPoint centre(const ofRectangle& r)
{
    return ofPoint(r.x + r.width / 2, r.y + r.height / 2);
}

class LayoutGroupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The game is made current first, so that it is there when the screen appears.
        env.makeCurrentGame();
        screen.setFrame(ofRectangle(0, 0, 320, 568));
        screen.willAppear();
        // Twelve frames are 240 ms, longer than one transition, so a test does not start in the
        // middle of one.
        for (int i = 0; i < 12; ++i)
            screen.update(kFrame);
    }

    // Down and up fall on the same point with no update between them, so no time passes during a
    // tap.
    void tap(const ofPoint& p)
    {
        screen.touchDown(p);
        screen.touchUp(p);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            screen.update(kFrame);
    }

    // Declared before the screen, so the environment is built first and destroyed last.
    ScreensEnvironment env;
    GhostCounting screen;
};

TEST_F(LayoutGroupsTest, IconTapOpensThePaneInTenFramesAndHeaderTapClosesIt)
{
    ASSERT_EQ(screen.getMode(), LayoutGroups::Grid);
    GroupImage* basic = screen.findGroupWidget("Basic");
    ASSERT_NE(basic, nullptr);
    ofRectangle icon = basic->getFrame();
    tap(ofPoint(icon.x + icon.width / 4, icon.y + icon.height / 2));
    // Five frames are 100 ms, half of the transition. The mode still reads Grid because it changes
    // only when the transition ends.
    frames(5);
    EXPECT_TRUE(screen.isTransitionRunning());
    EXPECT_EQ(screen.getMode(), LayoutGroups::Grid);
    // Touches during a transition do nothing.
    tap(centre(screen.getFirstPane().header().getFrame()));
    // These five frames complete the 200 ms. Had the header tap above been taken, the pane would
    // not simply end up open.
    frames(5);
    EXPECT_FALSE(screen.isTransitionRunning());
    EXPECT_EQ(screen.getMode(), LayoutGroups::FirstOpen);
    EXPECT_EQ(screen.getFirstPane().getGroup(), "Basic");
    EXPECT_EQ(screen.getFirstPane().entries().size(), 4u);

    // A selection returns to rotation 0 when its pane closes.
    ElementImage* water = screen.getFirstPane().findPicture("Water");
    ASSERT_NE(water, nullptr);
    // A tap on a picture is a drag that ends where it began, which selects it.
    tap(centre(water->getFrame()));
    EXPECT_TRUE(screen.isElementSelected("Water"));
    frames(3);
    tap(centre(screen.getFirstPane().header().getFrame()));
    frames(10);
    EXPECT_EQ(screen.getMode(), LayoutGroups::Grid);
    EXPECT_FALSE(screen.isElementSelected("Water"));
}

TEST_F(LayoutGroupsTest, DropOnItselfSelectsThenDeselects)
{
    screen.openFirstFromGrid("Basic");
    // The transition has to finish first, as touches are ignored while it runs.
    frames(10);
    ElementImage* fire = screen.getFirstPane().findPicture("Fire");
    ASSERT_NE(fire, nullptr);
    tap(centre(fire->getFrame()));
    EXPECT_TRUE(screen.isElementSelected("Fire"));
    // The picture is looked up again, so the second tap uses its present frame and not a pointer
    // from before the first tap.
    tap(centre(screen.getFirstPane().findPicture("Fire")->getFrame()));
    EXPECT_FALSE(screen.isElementSelected("Fire"));
}

TEST_F(LayoutGroupsTest, DropOnAnotherElementReactsAndQueuesTheDocument)
{
    screen.openFirstFromGrid("Basic");
    frames(10);
    // Both frames are copied before the drag starts, so the target points stay fixed even if a
    // picture moves with the finger.
    ofRectangle fire = screen.getFirstPane().findPicture("Fire")->getFrame();
    ofRectangle water = screen.getFirstPane().findPicture("Water")->getFrame();
    screen.touchDown(centre(fire));
    screen.touchMoved(centre(water));
    screen.touchUp(centre(water));
    std::string text = env.application().getMessageQueue().popMessage("REACTION_ELEMENTS");
    // An empty string means that nothing was queued, so the test stops here before parsing it.
    ASSERT_FALSE(text.empty());
    Json document(text);
    EXPECT_EQ(document.get("game").asString(), "first");
    // The element dropped on comes first and the dragged one second.
    EXPECT_EQ(document.get("elements").at(0).get("name").asString(), "Water");
    EXPECT_EQ(document.get("elements").at(1).get("name").asString(), "Fire");
    EXPECT_EQ(document.get("results").at(0).get("name").asString(), "Steam");
    EXPECT_TRUE(document.get("results").at(0).get("new").asBool());
    // The sources do not follow the order of the drag: Fire stands first here but second in
    // "elements".
    EXPECT_EQ(document.get("sources").at(0).asString(), "Fire");
    // The game already holds Steam at this point, before a reaction screen has shown anything.
    EXPECT_NE(env.application().getGameFlow()->getCurrentGame()->getOpenedElements().count("Steam"), 0u);
    // A new group ("Vapour") raised the flag.
    EXPECT_TRUE(env.application().getGameFlow()->isGroupsChanged());
}

TEST_F(LayoutGroupsTest, FailureTextParsesWhateverTheNames)
{
    Recorder failures("event_element_reaction_failed");
    // A quote and a backslash both need escaping in JSON; copied in raw, either would spoil the
    // document.
    for (const char* name : {"Say \"hi\"", "a\\b"}) {
        // Fresh panes with one entry each let index 0 name the pair directly, without touches or a
        // transition.
        ElementPane first;
        ElementPane second;
        first.entries().push_back({name, std::make_unique<ElementImage>(name, "")});
        second.entries().push_back({"Fire", std::make_unique<ElementImage>("Fire", "")});
        screen.tryReaction(&first, 0, &second, 0);
    }
    ASSERT_EQ(failures.texts.size(), 2u);
    Json one(failures.texts[0]);
    EXPECT_EQ(one.get("aspect").asString(), "portrait");
    EXPECT_EQ(one.get("element1").asString(), "Say \"hi\"");
    EXPECT_EQ(one.get("element2").asString(), "Fire");
    // The literal stands for three characters, a, one backslash and b, so the escaping is undone
    // exactly once.
    EXPECT_EQ(Json(failures.texts[1]).get("element1").asString(), "a\\b");
}

TEST_F(LayoutGroupsTest, LogBadgeFollowsTheNewEntries)
{
    // Without a toolbar there is nowhere to show it: nothing is taken.
    EXPECT_EQ(screen.getBadgeImage(), "");
}

TEST(GroupsInitialRows, GroupNamesSurviveTheCsv)
{
    // The second name holds both the separator and the quote character, and the third a line
    // break, so they survive only if the row quotes them.
    for (const std::string& group : {std::string("Fire"), std::string("a,\"b\""), std::string("two\nlines")}) {
        std::string text = LayoutReactionResultPortrait::groupRectRow(group, ofRectangle(1, 2, 3, 4)) + "\n" +
                           LayoutReactionResultPortrait::groupRectRow("Water", ofRectangle(5, 6, 7, 8));
        CSVParser parser(',', '"');
        parser.parseString(text);
        // An unquoted line break in "two\nlines" would give three rows here.
        ASSERT_EQ(parser.getRowCount(), 2) << text;
        EXPECT_EQ(parser.getCell(0, 0), group);
        // The name and the four numbers of the rectangle. The comma in the second name would make
        // a sixth column if it were not quoted.
        EXPECT_EQ(parser.getColumnCount(0), 5);
        // The column comes first and the row second, so (0, 1) is the name in the second row.
        EXPECT_EQ(parser.getCell(0, 1), "Water");
        EXPECT_EQ(std::stof(parser.getCell(4, 1)), 8.0f);
    }
    // A search backwards from position 0 can match only at the start, so this checks that a plain
    // name is written without quotes.
    EXPECT_EQ(LayoutReactionResultPortrait::groupRectRow("Fire", ofRectangle(1, 2, 3, 4)).rfind("Fire,", 0), 0u);
}

TEST(ReactionScreen, WithoutADocumentItHandsOverAtOnce)
{
    ScreensEnvironment env;
    env.makeCurrentGame();
    LayoutReaction screen;
    screen.willAppear();
    EXPECT_TRUE(screen.getResults().empty());
    // One frame is enough to finish when there are no results to show.
    screen.update(kFrame);
    EXPECT_TRUE(screen.isFinished());
    EXPECT_FALSE(env.application().getMessageQueue().hasMessage("REACTION_RESULT"));
    screen.didDisappear();
}

TEST(ReactionScreen, FlightTimeFollowsTheMissingLight)
{
    ScreensEnvironment env;
    env.makeCurrentGame();
    GameFlow& flow = *env.application().getGameFlow();
    LayoutReaction screen;
    // "elements" no larger than a picture: the random points stay at 0.
    auto* elements = new Widget("elements");
    elements->setFrame(ofRectangle(0, 0, 10, 10));
    screen.addChild(elements, 0, true);
    // The widget is made with new and not deleted here; the flag leaves that to the screen.
    elements->setOwnedByParent(true);
    const uint64_t max = flow.getMaxLightPower();
    // Full, half and no light, so the missing amount grows from zero to the maximum.
    for (uint64_t light : {max, max / 2, uint64_t{0}}) {
        flow.setLightPower(light);
        // Of the two results only Steam counts, since the other has an empty name. The second
        // element has an unusual rectangle, with semicolons for commas, and must not stop the
        // screen from appearing.
        env.application().getMessageQueue().addMessage(
            "REACTION_ELEMENTS", "{\"game\":\"first\",\"elements\":[{\"name\":\"Fire\",\"rect\":\"0,0,80,100\"},"
                                 "{\"name\":\"Nope\",\"rect\":\"5;5;80;100\"}],\"results\":[{\"name\":\"Steam\","
                                 "\"new\":true},{\"name\":\"\"}],\"cost\":3}");
        // Both values become doubles before the subtraction, and the light is read back from the
        // game flow in case it differs from what was set.
        const double missing = static_cast<double>(flow.getMaxLightPower()) - static_cast<double>(flow.getLightPower());
        screen.willAppear();
        // One second plus 20 ms for each missing unit: 50 units missing give 2000 ms.
        EXPECT_NEAR(screen.getFlightTime().milliseconds(), 1000.0 + 2000.0 * missing / 100.0, 1.0) << light;
        ASSERT_EQ(screen.getResults().size(), 1u);
        // A tap hands over once.
        screen.touchUp(ofPoint(1, 1));
        screen.touchUp(ofPoint(1, 1));
        EXPECT_TRUE(env.application().getMessageQueue().hasMessage("REACTION_RESULT"));
        env.application().getMessageQueue().popMessage("REACTION_RESULT");
        // With one message popped, a second one left by the second tap would still be found here.
        EXPECT_FALSE(env.application().getMessageQueue().hasMessage("REACTION_RESULT"));
        // Ends this showing, so the same screen can appear again with the next light level.
        screen.didDisappear();
    }
}

// ---------------------------------------------------------------- element picture touches

struct Delegate : ElementImageDelegate {
    void elementTouchDown(BaseElementImage*, const ofPoint&) override { log.push_back("down"); }
    void elementTouchMoved(BaseElementImage*, const ofPoint&) override { log.push_back("moved"); }
    void elementTouchUp(BaseElementImage* picture, const ofPoint&) override
    {
        log.push_back("up");
        // Detaches from inside the callback, so the picture carries on with its own touch-up
        // handling after its delegate has gone.
        if (clearOnUp)
            picture->setDelegate(nullptr);
    }
    void elementTouchCancelled(BaseElementImage*) override { log.push_back("cancelled"); }
    std::vector<std::string> log;
    bool clearOnUp = false;
};

TEST(BaseElementImageTouches, DelegateEdgesInteractionAndTaps)
{
    ScreensEnvironment env;
    Recorder interactions("e_user_interaction");
    ElementImage picture("Fire", "");
    // The frame reaches from 10 to 90 across and from 20 to 120 down, which puts the centre at
    // (50, 70).
    picture.setFrame(ofRectangle(10, 20, 80, 100));
    // No delegate: nothing taken.
    EXPECT_FALSE(picture.touchDown(ofPoint(50, 70)));
    Delegate delegate;
    picture.setDelegate(&delegate);
    // The left and top edges are outside.
    EXPECT_FALSE(picture.touchDown(ofPoint(10, 70)));
    EXPECT_FALSE(picture.touchDown(ofPoint(50, 20)));
    // One unit in from both edges is already inside.
    EXPECT_TRUE(picture.touchDown(ofPoint(11, 21)));
    picture.touchUp(ofPoint(11, 21));
    // Only the completed touch is reported; the refused ones before it added nothing.
    EXPECT_EQ(interactions.texts.size(), 1u);
    // A tap is a down and an up at the centre.
    picture.performTap();
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"down", "up", "down", "up"}));
    EXPECT_EQ(interactions.texts.size(), 2u);
    // A multi-touch cancels.
    picture.multiTouchDown({{0, ofPoint(50, 70)}, {1, ofPoint(60, 80)}});
    EXPECT_EQ(delegate.log.back(), "cancelled");
    // Cleared during touch-up: no interaction.
    delegate.clearOnUp = true;
    picture.touchUp(ofPoint(50, 70));
    EXPECT_EQ(interactions.texts.size(), 2u);
    EXPECT_TRUE(picture.isSelectable());
    picture.setVisible(false);
    EXPECT_FALSE(picture.isSelectable());
}

} // namespace
