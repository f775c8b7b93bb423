// The direct-match tutorial's protocol with the layout, and the screen
// widget's own duties: layout attributes, touches, start and finish events.
#include "DirectMatchTestSupport.h"

#include "core/Factory.h"
#include "graphics/graphic/Effector.h"
#include "minigames/MiniGameClasses.h"

#include <tinyxml.h>

#include <algorithm>

using namespace directmatchtest;

namespace {

// The bench's layout logs its own answers along with the game's requests. This drops the answers
// by their prefixes and empties the log, so each call returns only the requests sent since the
// last one.
std::vector<std::string> sent(Bench& bench)
{
    std::vector<std::string> out;
    for (const std::string& name : bench.layout.log) {
        // `rfind` from position 0 is a starts-with test. "e_bj_show_tutorial" passes because it
        // does not begin with "e_bj_tutorial_".
        if (name.rfind("e_bj_hud", 0) != 0 && name.rfind("e_bj_tutorial_", 0) != 0)
            out.push_back(name);
    }
    bench.layout.log.clear();
    return out;
}

} // namespace

TEST(DirectMatchTutorialTest, ProtocolWithTheLayout)
{
    Bench bench;
    bench.start();
    LayoutMatchDirect& game = *bench.game;
    zo_directmatch::Tutorial& tutorial = game.getTutorial();
    // Before anything was shown the waiting startup counts as auto-hiding.
    bench.settle();
    // No answer has been given yet, so the tutorial has not gone past its first request.
    EXPECT_EQ(sent(bench), (std::vector<std::string>{"e_bj_hide_tool_bar"}));
    EXPECT_TRUE(tutorial.isActive());
    EXPECT_TRUE(tutorial.slowsField());

    // The tool bar has gone: the startup text shows and stays.
    bench.layout.answer();
    EXPECT_EQ(sent(bench), (std::vector<std::string>{"e_bj_show_tutorial"}));
    EXPECT_EQ(bench.label->getText(), "BEJ_TUT_STARTUP");
    EXPECT_EQ(tutorial.currentStep(), "startup");
    EXPECT_FALSE(tutorial.slowsField());

    // "match" asked twice shows once; "nomatch" cannot complete it.
    tutorial.requestStep("match");
    tutorial.requestStep("match");
    // Completing the step only asks for the hide. `answer()` then carries the chain on: the hidden
    // reply brings up "match", and its shown reply leads to the auto-hide request.
    tutorial.completeStep("startup");
    bench.layout.answer();
    EXPECT_EQ(sent(bench),
              (std::vector<std::string>{"e_bj_hide_tutorial", "e_bj_show_tutorial", "e_bj_auto_hide_tutorial"}));
    EXPECT_EQ(bench.label->getText(), "BEJ_TUT_MATCH");
    EXPECT_TRUE(tutorial.slowsField());
    // Only the step on show can be completed, so this must send nothing.
    tutorial.completeStep("nomatch");
    EXPECT_TRUE(sent(bench).empty());
    bench.layout.autoHide();
    // The second "match" is skipped as done; nothing is left, the bar comes back.
    EXPECT_EQ(sent(bench), (std::vector<std::string>{"e_bj_show_tool_bar"}));
    EXPECT_FALSE(tutorial.isActive());
    EXPECT_TRUE(tutorial.findStep("match")->done);
}

TEST(DirectMatchTutorialTest, TheFieldRunsSlowlyWhileAnAutoHidingStepWaitsOrShows)
{
    Bench bench;
    bench.startWith(record(FieldBuilder().put(0, 0, "Fire").put(0, 1, "Water").cells, "Lava,Fire,Water", false));
    LayoutMatchDirect& game = *bench.game;
    // The record marks every step as not done. Startup is set by hand so that "new_element" is the
    // step that slows the field.
    game.getTutorial().findStep("startup")->done = true;
    game.getTutorial().requestStep("new_element");
    ASSERT_TRUE(game.getTutorial().slowsField());
    game.tryMatch({0, 0}, {0, 1});
    // The match takes 0.25 s of field time: at 0.15 speed it is still running after 1 s.
    bench.seconds(1.0f);
    // At 0.15 speed, 0.25 s of field time lasts about 1.67 s, so the match is unfinished after one
    // second and finished after two. Steam is not in the opened list at the start, so finding it
    // later proves the match ran to its end.
    EXPECT_FALSE(game.getFieldActions().empty());
    bench.seconds(1.0f);
    EXPECT_NE(std::find(game.getOpenedList().begin(), game.getOpenedList().end(), "Steam"),
              game.getOpenedList().end());
}

TEST(DirectMatchTutorialTest, WithoutAnswersFromTheLayoutTheTutorialStaysActive)
{
    Bench bench;
    bench.start();
    bench.settle();
    // Nobody answers "e_bj_hide_tool_bar": the step waits, HUD words wait with it.
    bench.seconds(5.0f);
    EXPECT_TRUE(bench.game->getTutorial().isActive());
    // The startup step stays queued until its answer comes, and meanwhile "help" must not change
    // the mode.
    EXPECT_EQ(bench.game->getTutorial().queuedCount(), 1u);
    bench.game->handleHudCommand("help");
    EXPECT_EQ(bench.game->getMode(), LayoutMatchDirect::kModePlaying);
}

TEST(DirectMatchTutorialTest, ADoneStartupIsNeverShownAgain)
{
    Bench bench;
    bench.startWith(record(FieldBuilder().put(0, 0, "Fire").put(0, 1, "Water").cells, "Lava,Fire,Water", true));
    bench.game->keyPressed('z');
    bench.settle();
    bench.layout.answer();
    // Not even the request to hide the tool bar may go out when there is no step to show.
    EXPECT_TRUE(sent(bench).empty());
    EXPECT_FALSE(bench.game->getTutorial().isActive());
}

TEST(DirectMatchTutorialTest, TheTagMakesTheGameAndAttributesKeepDefaultsForZeroMissingOrHugeSizes)
{
    // The factory finds the class by its tag name, so registration has to come before `create`.
    registerMiniGameClasses();
    std::unique_ptr<Widget> made(im::Factory::create<Widget>("Zarovuda"));
    EXPECT_NE(dynamic_cast<Zarovuda*>(made.get()), nullptr);
    struct Case {
        std::vector<std::pair<const char*, const char*>> attributes;
        int width;
        int height;
        int cell;
    };
    // A cell size of 0 falls back to 52. In the second case the missing width stays 6 while the
    // given values are taken. In the third a width of 40 is refused and takes the height of 5 with
    // it, so the grid returns to 6 × 7 as a whole.
    const Case cases[] = {
        {{{"cell_size", "0"}}, 6, 7, 52},
        {{{"grid_height", "5"}, {"cell_size", "40"}}, 6, 5, 40},
        {{{"grid_width", "40"}, {"grid_height", "5"}}, 6, 7, 52},
    };
    for (const Case& c : cases) {
        Zarovuda game;
        TiXmlElement element("Zarovuda");
        for (const auto& [name, value] : c.attributes)
            element.SetAttribute(name, value);
        game.loadFromXml("layout.xml", &element);
        // The first attribute labels a failure, so each case needs at least one.
        EXPECT_EQ(game.getGridWidth(), c.width) << c.attributes.front().first;
        EXPECT_EQ(game.getGridHeight(), c.height) << c.attributes.front().first;
        EXPECT_EQ(game.getCellWidth(), c.cell) << c.attributes.front().first;
    }
}

TEST(DirectMatchTutorialTest, StartBeforeFinishAndNothingDrawnBeforeTheStart)
{
    Bench bench;
    bench.clearTrace();
    bench.game->willAppear();
    EXPECT_TRUE(bench.game->isStartPending());
    // Drawing while the start is pending must not trigger it; the update after `didAppear` does.
    bench.game->draw();
    EXPECT_FALSE(bench.game->isStarted());
    bench.game->didAppear();
    bench.frame();
    EXPECT_TRUE(bench.game->isStarted());
    std::vector<std::string> names;
    for (const std::string& line : bench.trace("event")) {
        // Other events are traced too, so only the mini-game pair is kept, each cut at the first
        // space to leave its name.
        if (line.find("_mini_games") != std::string::npos)
            names.push_back(line.substr(0, line.find(' ')));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"e_start_mini_games", "e_finish_mini_games"}));
}

TEST(DirectMatchTutorialTest, WithoutItsPackageTheGameStaysEmpty)
{
    // This data belongs to another mini-game and has no "zarovuda" package, so there is nothing to
    // start.
    Bench bench(7, false, BuildPaths::fixturesDir() + "/minigames/zuzaverur/data");
    bench.game->willAppear();
    bench.frame(10);
    EXPECT_EQ(bench.game->getGame(), nullptr);
    EXPECT_FALSE(bench.game->isStarted());
    bench.game->willDisappear();
    // Leaving must not write a record into the package that does exist.
    EXPECT_EQ(bench.flow().getGame("zuzaverur")->StringStringProperty::has("userData"), false);
}

TEST(DirectMatchTutorialTest, TouchesAChildTakesNeverReachTheField)
{
    struct Catcher : Widget {
        bool touchDown(const ofPoint& point) override
        {
            ofPoint local;
            // The catcher claims only touches inside its own frame, so the rest of the field stays
            // reachable.
            return hitTest(point, local);
        }
    };
    Bench bench;
    bench.startWith(record(FieldBuilder().put(0, 0, "Fire").put(0, 1, "Water").cells, "Lava,Fire,Water"));
    Zarovuda& game = *bench.game;
    game.setFrame(ofRectangle(0.0f, 0.0f, 320.0f, 420.0f));
    Catcher catcher;
    // This frame covers cell (0, 0) exactly: 4 to 56 across and 35 to 87 down, with its centre at
    // (30, 61).
    catcher.setFrame(ofRectangle(4.0f, 35.0f, 52.0f, 52.0f));
    game.addChild(&catcher, 10, false);
    const ofPoint taken = game.cellCentre(0, 0);
    EXPECT_TRUE(game.touchDown(taken));
    game.touchUp(taken);
    // A default `Cell` stands for no selection.
    EXPECT_EQ(game.getSelected(), (Cell{}));
    const ofPoint free = game.cellCentre(2, 3);
    EXPECT_TRUE(game.touchDown(free));
    game.touchUp(free);
    EXPECT_EQ(game.getSelected(), (Cell{2, 3}));
    // The catcher is a local declared after the bench and is destroyed first, so it must leave the
    // child list before the game could reach a dead widget.
    game.removeChild(&catcher);
}
