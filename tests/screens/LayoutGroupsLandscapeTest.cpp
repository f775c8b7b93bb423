// The landscape game screen over the fixture game: the log badge's pictures,
// the back key, the side commands, hints without a reaction and of level 1,
// the way on after a package, the toolbar of a completed game; every command
// answers false.
#include "LandscapeFixture.h"
#include "MessageBoxServices.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/Event.h"
#include "core/MessageQueue.h"
#include "menus/NotificationInfo.h"
#include "menus/NotificationMng.h"
#include "screens/LayoutGroupsLandscape.h"
#include "ui/JImage.h"
#include "ui/PaneControllerWidget.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Commands by handler, recorded instead of run.
struct ScreenCommandLog : CommandHandler {
    // Registers this object under each given name. The destructor takes the same names out, so a
    // log records only while it is in scope.
    explicit ScreenCommandLog(std::vector<std::string> names) : names_(std::move(names))
    {
        for (const std::string& name : names_)
            CommandDispatcher::instance().registerHandler(name, this);
    }
    // The dispatcher is a singleton that outlives a test's locals, so no name may be left pointing
    // at a destroyed log.
    ~ScreenCommandLog() override
    {
        for (const std::string& name : names_)
            CommandDispatcher::instance().unregisterHandler(name, this);
    }
    // Joins the command and its parameters with single spaces: play_episode with second and
    // crossfade is kept as "play_episode second crossfade".
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override
    {
        std::string line = cmd;
        for (const std::string& p : params)
            line += " " + p;
        lines.push_back(line);
        return true;
    }
    std::vector<std::string> lines;

private:
    std::vector<std::string> names_;
};

// Collects the text of each message box asked for while the object lives. The callback writes
// through the captured this, so the object must stay where it was built.
struct ScreenBoxTexts {
    std::vector<std::string> texts;
    // Declared after texts, so the callback's target is built before the services and destroyed
    // after them.
    MessageBoxServices services{
        [this](DialogDelegate*, uint64_t, const std::string& text, const std::string&, const std::string&) {
            texts.push_back(text);
            return nullptr;
        }};
};

// No reaction left to hint at.
struct HintlessScreen : LayoutGroupsLandscape {
    void getHintReaction(LogicReactionInfo& out) override { out = LogicReactionInfo(); }
};

// Fire and Water give Sea and Steam.
struct FixedHintScreen : LayoutGroupsLandscape {
    void getHintReaction(LogicReactionInfo& out) override
    {
        ReactionResult results;
        // The order of insertion does not matter: the level one test expects the results to be
        // gone through as Sea, then Steam.
        results.insert("Steam");
        results.insert("Sea");
        out = LogicReactionInfo(ReactionSource("Fire", "Water"), results);
    }
};

// Builds the screen's layout from the field fixture's text, so both fixtures test the same field
// markup.
std::string landscapeScreenLayout()
{
    std::string field = landscapeFieldLayout();
    // Only the opening "<Widget" is swapped, so the name and the other attributes stay. If the
    // field's text no longer held this tag, find would give npos and replace would throw
    // std::out_of_range.
    field.replace(field.find("<Widget name=\"game\""), std::string("<Widget").size(), "<GroupLandscapeGameWidget");
    // The last closing tag is taken, which belongs to the game widget only while that widget is
    // the outermost one. The new tag must match the opening one above.
    field.replace(field.rfind("</Widget>"), std::string("</Widget>").size(), "</GroupLandscapeGameWidget>");
    // Only the pause button carries a command here. It goes to the handler "screen_test", which
    // the back key test registers to see the pause.
    return "<Layout name=\"Groups\">" + field +
           "<Widget name=\"toolbar\" width=\"1024\" height=\"50\">"
           "<Button name=\"pause\" width=\"40\" height=\"40\"><Click cmd=\"paused\" handler=\"screen_test\"/></Button>"
           "<Button name=\"back\" width=\"40\" height=\"40\"/>"
           "<Button name=\"next_episode\" width=\"40\" height=\"40\"/>"
           "<Button name=\"hint\" width=\"40\" height=\"40\"/>"
           "<Button name=\"log\" width=\"40\" height=\"40\"><Image name=\"badge\" width=\"10\" height=\"10\"/></Button>"
           "</Widget></Layout>";
}

// The screen type is a parameter so that tests can put in a subclass with a fixed getHintReaction
// and still share the layout, the environment and the helpers.
template <class Screen = LayoutGroupsLandscape>
class LandscapeScreenFixture : public ::testing::Test {
protected:
    // The current game, the pictures and both layout files are prepared before the screen loads
    // and appears. Tests therefore start from a screen that has already run two frames.
    void SetUp() override
    {
        env.makeCurrentGame();
        env.addPicture("empty.png", 80, 100);
        for (const char* name : {"interface/new1.png", "interface/new2.png", "interface/new3.png"})
            env.addPicture(name, 20, 20);
        env.writeLayout("landscape_screen.xml", landscapeScreenLayout());
        env.writeLayout(GroupLandscapeWidgetGroups::kGridFile, landscapeGridLayout());
        screen.loadXmlFile("landscape_screen.xml");
        screen.willAppear();
        frames(2);
    }
    void TearDown() override { screen.didDisappear(); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            screen.update(JTime::fromMilliseconds(20));
    }
    BaseGroupLandscapeGameWidget& field() { return *screen.getGameField(); }
    // Both lookups are by name. The toolbar is dereferenced without a check, so this works only
    // after the layout is loaded.
    Widget* tool(const char* name) { return screen.findChild("toolbar", true)->findChild(name, true); }
    GameFlow& flow() { return *env.application().getGameFlow(); }

    // Declared before the screen, so the environment is built first and destroyed last.
    ScreensEnvironment env;
    Screen screen;
};

using LayoutGroupsLandscapeTest = LandscapeScreenFixture<>;
using HintlessLandscapeTest = LandscapeScreenFixture<HintlessScreen>;
using FixedHintLandscapeTest = LandscapeScreenFixture<FixedHintScreen>;

TEST_F(LayoutGroupsLandscapeTest, TheLogBadgeFollowsTheNewEntries)
{
    env.application().createNotifications();
    NotificationMng& log = *env.application().getNotificationMng();
    auto* badge = dynamic_cast<JImage*>(tool("badge"));
    ASSERT_NE(badge, nullptr);
    ImageManager& cache = env.cache();
    // Sets the number of new entries rather than adding to it: entries(2) followed by entries(1)
    // leaves one, not three. The frame at the end gives the screen its chance to notice.
    auto entries = [&](unsigned count) {
        log.resetNewInLogCount();
        for (unsigned i = 0; i < count; ++i)
            log.add(new NotificationInfo("KEY", "", "", "", ""));
        frames(1);
    };
    entries(3);
    EXPECT_EQ(screen.getBadgePath(), "interface/new3.png");
    EXPECT_EQ(badge->getImage(), cache.getImage("interface/new3.png"));
    // The getImage call in the comparison took a reference of its own. It is given back first, so
    // that the count of 1 below is the badge's alone.
    cache.releaseImage("interface/new3.png");
    EXPECT_EQ(cache.getReferenceCount("interface/new3.png"), 1u);
    entries(0);
    EXPECT_EQ(badge->getImage(), nullptr);
    EXPECT_EQ(cache.getReferenceCount("interface/new3.png"), 0u);
    // Going from two straight to one changes the picture without an empty badge in between: new2
    // must fall to 0 references while new1 rises to 1.
    entries(2);
    entries(1);
    EXPECT_EQ(cache.getReferenceCount("interface/new2.png"), 0u);
    EXPECT_EQ(cache.getReferenceCount("interface/new1.png"), 1u);
    // Unloading gives it back; the next frame takes it again.
    screen.unloadResources();
    EXPECT_EQ(cache.getReferenceCount("interface/new1.png"), 0u);
    frames(1);
    EXPECT_EQ(cache.getReferenceCount("interface/new1.png"), 1u);
}

TEST_F(LayoutGroupsLandscapeTest, TheBackKeyPausesOnlyAtTheTopLevelAndAlwaysClosesTheGroups)
{
    ScreenCommandLog test({"screen_test"});
    ASSERT_TRUE(field().isAtTopLevel());
    screen.onBack();
    EXPECT_EQ(test.lines, std::vector<std::string>{"paused"});
    // At the top level the back key does two things: it pauses and it queues one closing for both
    // sides.
    ASSERT_EQ(field().getQueue().size(), 1u);
    EXPECT_TRUE(field().getQueue().back().showLeft && field().getQueue().back().showRight);
    // These frames let the queue run empty. An entry still waiting would make the size checked at
    // the end larger than 1.
    frames(5);
    field().openGroups("Basic", "", true);
    frames(2);
    ASSERT_FALSE(field().isAtTopLevel());
    screen.onBack();
    // The count stays at 1 because a back key below the top level only queues the closing and
    // sends no second pause.
    EXPECT_EQ(test.lines.size(), 1u);
    EXPECT_EQ(field().getQueue().size(), 1u);
}

TEST_F(LayoutGroupsLandscapeTest, SideCommandsAndEveryCommandAnswersFalse)
{
    struct Case {
        std::vector<std::string> params;
        bool queued;
        bool right;
    };
    // "1" and "right" close the right side, "0" and "left" the left one. Without a parameter
    // nothing is queued.
    const Case cases[] = {
        {{"1"}, true, true}, {{"right"}, true, true}, {{"left"}, true, false}, {{"0"}, true, false}, {{}, false, false},
    };
    for (const Case& c : cases) {
        // No frame runs inside the loop, so the queue keeps growing from case to case and each
        // case is measured against its own starting size.
        const size_t before = field().getQueue().size();
        EXPECT_FALSE(screen.handleCommand("close_group", c.params));
        ASSERT_EQ(field().getQueue().size(), before + (c.queued ? 1 : 0));
        if (c.queued) {
            EXPECT_EQ(field().getQueue().back().showRight, c.right);
            EXPECT_EQ(field().getQueue().back().showLeft, !c.right);
        }
    }
    EXPECT_FALSE(screen.handleCommand("close_groups", {}));
    EXPECT_FALSE(screen.handleCommand("left_pane", {"search_panel"}));
    // The pane changes in an update and not in the command itself, so a frame is needed before
    // looking.
    frames(1);
    EXPECT_EQ(field().getPaneController(0)->getCurrentPane(), "search_panel");
    EXPECT_FALSE(screen.handleCommand("unknown", {"x"}));
    EXPECT_FALSE(screen.handleCommand("grp_layout_changed", {}));
    // "left_pane" left the top level: the toolbar shows "back".
    EXPECT_FALSE(tool("pause")->isVisible());
    EXPECT_TRUE(tool("back")->isVisible());
    // Every event reaching the screen is consumed.
    EXPECT_TRUE(screen.onEvent(Event("e_next_episode")));
    EXPECT_TRUE(screen.onEvent(Event("something_else")));
}

TEST_F(HintlessLandscapeTest, AHintWithoutReactionSaysSoAndSpendsNothing)
{
    ScreenBoxTexts boxes;
    screen.useHint(1);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"HINT_NO_ELEMENTS_CANT_DO"});
    // The second argument is the fallback value, so the check holds whether the counter was never
    // written or stands at 0.
    EXPECT_EQ(flow().getCurrentGame()->getInt("HINT_USED", 0), 0);
}

// Uses no fixture, because it needs a game of its own: a package of type puzzle with an empty
// reaction list. The screen neither loads a layout nor appears, so useHint has to manage without
// its widgets.
TEST(LandscapeHintPuzzle, APuzzleWithoutReactionIsADeadEnd)
{
    // Declared before the environment, so the directory outlives the game that was loaded from it.
    TempDir data;
    data.write("data/zemble_orin.xml", "<Game><Package name=\"puzzle\" file=\"p.xml\" unlocked=\"1\"/></Game>");
    // The game type decides the message: the same lack of a reaction gives
    // HINT_NO_ELEMENTS_CANT_DO in the fixture's game and HINT_PUZZLE_DEADEND here.
    data.write("data/p.xml", "<Episode><GameType>puzzle</GameType><Elements>e.xml</Elements>"
                             "<Reactions>r.xml</Reactions><Start><Element>Fire</Element></Start>"
                             "<Save>p_save.xml</Save></Episode>");
    data.write("data/e.xml", "<Elements><Element group=\"Basic\">Fire</Element></Elements>");
    data.write("data/r.xml", "<Reactions/>");
    ScreensEnvironment env;
    env.makeCurrentGame(data.file("data"), "puzzle");
    ScreenBoxTexts boxes;
    LayoutGroupsLandscape screen;
    screen.useHint(2);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"HINT_PUZZLE_DEADEND"});
}

TEST_F(FixedHintLandscapeTest, LevelOneNamesTheFirstNewResultElseTheFirst)
{
    struct Case {
        std::vector<std::string> opened;
        const char* named;
    };
    // The hint's results are Sea and Steam, in that order.
    const Case cases[] = {{{"Sea"}, "Steam"}, {{"Sea", "Steam"}, "Sea"}};
    for (const Case& c : cases) {
        for (const std::string& name : c.opened)
            flow().getCurrentGame()->openElement(name, 0, false);
        screen.useHint(1);
        // The message is popped, not just read, so the second case cannot see the name left by the
        // first.
        EXPECT_EQ(env.application().getMessageQueue().popMessage("HINT_ELEMENT"), c.named);
    }
    frames(1);
    // The hint takes the right pane, index 1, while the left one keeps the game.
    EXPECT_EQ(field().getPaneController(1)->getCurrentPane(), "hint1");
    EXPECT_EQ(field().getPaneController(0)->getCurrentPane(), "game");
}

TEST_F(LayoutGroupsLandscapeTest, NextEpisodeLeadsOnOrBack)
{
    struct Case {
        const char* package;
        std::vector<std::string> commands;
        bool stepEvent;
    };
    // "first" leads on to "second", "second" ends in the game over layout, and "quest" goes back
    // to the layout before. Only moving on to another package sends the step event.
    const Case cases[] = {
        {"first", {"play_episode second crossfade"}, true},
        {"second", {"layout GameOver crossfade"}, false},
        {"quest", {"layout back crossfade"}, false},
    };
    for (const Case& c : cases) {
        flow().setCurrentGame(c.package);
        // Created anew for each case, so every comparison starts from an empty list and the
        // handler is gone again before the next package is set.
        ScreenCommandLog program({""});
        struct StepEvents : EventListener {
            StepEvents() { subscribe("event_step_next_episode"); }
            bool onEvent(const Event& event) override
            {
                // A missing text is noted as "?", so it fails the comparison instead of being read
                // through a null pointer.
                texts.push_back(event.data.text() != nullptr ? event.data.text() : "?");
                // The event is only noted, not consumed.
                return false;
            }
            std::vector<std::string> texts;
        } steps;
        EXPECT_FALSE(screen.handleCommand("next_episode", {}));
        EXPECT_EQ(program.lines, c.commands) << c.package;
        EXPECT_EQ(steps.texts, c.stepEvent ? std::vector<std::string>{""} : std::vector<std::string>{}) << c.package;
    }
}

TEST_F(LayoutGroupsLandscapeTest, ACompletedGameShowsNextAndHidesTheHint)
{
    EXPECT_FALSE(tool("next_episode")->isVisible());
    EXPECT_TRUE(tool("hint")->isVisible());
    flow().getCurrentGame()->setCompleted(true);
    // Called directly because no frame runs between completing the game and the checks.
    screen.updateToolbar();
    EXPECT_TRUE(tool("next_episode")->isVisible());
    EXPECT_FALSE(tool("hint")->isVisible());
}

} // namespace
