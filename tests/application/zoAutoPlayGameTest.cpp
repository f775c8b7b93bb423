// The automatic player: starting twice, nothing to play, the package it
// chooses, boxes answered before its next step on any screen, a touch ending
// the run, its move delays, the result screen's own way on, a package that
// never brings the game screen, result screens that discover nothing, and the
// artifacts a package waits for.
#include "../screens/ScreensTestSupport.h"
#include "../ui/MessageBoxTestSupport.h"
#include "support/BuildPaths.h"
#include "support/SizedImage.h"

#include "application/Application.h"
#include "application/ApplicationServices.h"
#include "application/zoAutoPlayGame.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/EventValue.h"
#include "core/JTime.h"
#include "core/MessageQueue.h"
#include "core/SchedulerTime.h"
#include "math/ofMath.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "modes/Artifact.h"
#include "modes/ArtifactMng.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "ui/DialogDelegate.h"
#include "ui/DialogManager.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records the program's commands instead of running them.
class ProgramRecorder : public CommandHandler {
public:
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override
    {
        std::string line = cmd;
        for (const std::string& param : params)
            line += " " + param;
        calls.push_back(line);
        return true;
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    std::vector<std::string> calls;
};

// How the boxes were answered: "TAG:RESULT".
class CloseRecorder : public DialogDelegate {
public:
    void dialogDidClose(Dialog* dialog, uint64_t tag) override { closes.push_back(describeClose(dialog, tag)); }
    std::vector<std::string> closes;
};

class ShowingHost : public DialogManager::Host {
public:
    bool hasCurrentScreen() const override { return true; }
    bool canShowDialogs() const override { return true; }
};

// The screen the player sees, as the services report it.
class ScreenServicesWithCurrent : public ApplicationServices {
public:
    ScreenServicesWithCurrent() : previous_(ScreenServices::instance()) { ScreenServices::setInstance(this); }
    ~ScreenServicesWithCurrent() override { ScreenServices::setInstance(previous_); }
    Widget* getCurrentScreen() const override { return current; }
    Widget* current = nullptr;

private:
    ScreenServices* previous_;
};

class AutoPlayTest : public ::testing::Test {
protected:
    void SetUp() override { load("chain", "main_game_1"); }
    void load(const std::string& fixture, const std::string& current)
    {
        env.makeCurrentGame(BuildPaths::fixturesDir() + "/application/" + fixture + "/data", current);
        CommandDispatcher::instance().registerHandler("", &program);
        CommandDispatcher::instance().registerHandler(Layout::kHandlerName, &screen);
        for (auto* layout : {&groups, &result, &teaser, &elsewhere, &tree})
            layout->setOwnedByParent(false);
        groups.setLayoutName("Groups");
        result.setLayoutName("ReactionResult");
        teaser.setLayoutName("Teaser");
        elsewhere.setLayoutName("Elsewhere");
        tree.setLayoutName("MainGameMenu");
        env.writeLayout(JMessageBox::kDefaultLayoutFile, messageBoxLayout());
        env.writeLayout(JButton::kDownAnimationFile, "<AnimController autoPlay=\"0\"/>");
        env.writeLayout(JButton::kUpAnimationFile, "<AnimController autoPlay=\"0\"/>");
        env.cache().addImage(JMessageBox::kBackdropImage, std::make_unique<SizedImage>(8, 8));
        env.application().getDialogManager()->setHost(&host);
    }
    void TearDown() override
    {
        if (zoAutoPlayGame::instance().isRunning()) {
            show(&groups);
            zoAutoPlayGame::instance().onEvent(Event(JButton::kUserInteractionEvent));
        }
        show(nullptr);
        dialogs().closeAll(true);
        dialogs().setHost(nullptr);
        CommandDispatcher::instance().unregisterHandler("", &program);
        CommandDispatcher::instance().unregisterHandler(Layout::kHandlerName, &screen);
    }

    Game& game(const std::string& name) { return *env.application().getGameFlow()->getGame(name); }
    DialogManager& dialogs() { return *env.application().getDialogManager(); }
    // The switcher's announcement of a new screen.
    void show(Layout* layout)
    {
        services.current = layout;
        if (layout != nullptr)
            sendNamedEvent(kEventLayoutDidChange, EventValue(), EventValue(layout));
    }
    // A box queued over the screen, brought up.
    JMessageBox* queueBox(const std::string& first, const std::string& second)
    {
        JMessageBox* box = env.application().showMessageBox(&closes, 7, "TEXT", first, second);
        for (int i = 0; i < 10 && (dialogs().currentDialog() == nullptr || dialogs().getState() != DialogManager::kSettled); ++i) {
            env.application().getOverlayRoot().update(JTime::fromMilliseconds(100));
            dialogs().update(JTime::fromMilliseconds(100));
        }
        return box;
    }
    // Steps of the player, the boxes moving along between them.
    void steps(int count)
    {
        for (int i = 0; i < count; ++i) {
            env.application().getScheduler().update(JTime::fromSeconds(zoAutoPlayGame::kStepSeconds));
            env.application().getOverlayRoot().update(JTime::fromSeconds(zoAutoPlayGame::kStepSeconds));
            dialogs().update(JTime::fromSeconds(zoAutoPlayGame::kStepSeconds));
        }
    }

    ScreensEnvironment env;
    ScreenServicesWithCurrent services;
    ProgramRecorder program;
    ProgramRecorder screen;
    CloseRecorder closes;
    Layout groups;
    Layout result;
    Layout teaser;
    Layout elsewhere;
    Layout tree;
    ShowingHost host;
};

} // namespace

TEST_F(AutoPlayTest, NothingToPlayGoesStraightToTheMainMenu)
{
    for (const char* name : {"main_game_1", "main_game_2"})
        game(name).setCompleted(true);
    game("main_game_3").setUnlocked(false);
    EXPECT_EQ(zoAutoPlayGame::choosePackage(), "");
    zoAutoPlayGame::start();
    EXPECT_FALSE(zoAutoPlayGame::instance().isRunning());
    EXPECT_EQ(program.take(), (std::vector<std::string>{"layout MainMenu"}));
    EXPECT_EQ(zoAutoPlayGame::instance().getFailure(), "");
}

TEST_F(AutoPlayTest, ItOpensTheFirstUnfinishedPackageOnceAndPlaysOnTheGameScreen)
{
    game("main_game_1").setCompleted(true);
    zoAutoPlayGame::start();
    zoAutoPlayGame::start();
    EXPECT_EQ(program.take(), (std::vector<std::string>{"play_episode main_game_2  1"}));
    EXPECT_EQ(zoAutoPlayGame::instance().getState(), zoAutoPlayGame::kOpening);

    // The intro first, then the game screen: the first move at once.
    show(&teaser);
    EXPECT_TRUE(screen.take().empty());
    show(&groups);
    EXPECT_EQ(zoAutoPlayGame::instance().getState(), zoAutoPlayGame::kPlaying);
    EXPECT_EQ(screen.take(), (std::vector<std::string>{"initialize"}));

    // The result screen leads on by its own way out; back on the game screen
    // a box is answered in a step of its own, the next move comes after.
    show(&result);
    EXPECT_EQ(screen.take(), (std::vector<std::string>{"back"}));
    EXPECT_TRUE(program.take().empty());
    show(&groups);
    JMessageBox* box = queueBox("OK", "");
    steps(1);
    EXPECT_EQ(box->getResult(), JMessageBox::kResultClosed);
    while (!dialogs().isEmpty()) {
        EXPECT_TRUE(screen.take().empty());
        steps(1);
    }
    EXPECT_EQ(closes.closes, (std::vector<std::string>{"7:4"}));
    steps(40);
    EXPECT_EQ(screen.take().front(), "initialize");

    // A touch on the game screen ends the run.
    sendJEvent(JButton::kUserInteractionEvent, EventValue(), "{}");
    EXPECT_FALSE(zoAutoPlayGame::instance().isRunning());
    EXPECT_EQ(program.take(), (std::vector<std::string>{"layout MainMenu"}));
    EXPECT_EQ(env.application().getScheduler().timer(&zoAutoPlayGame::instance()), nullptr);
}

// At a tenth of the pace (a run nobody watches) a move comes within four
// steps of the game screen; any other pace is refused.
TEST_F(AutoPlayTest, AtATenthOfThePaceMovesComeWithinFourSteps)
{
    zoAutoPlayGame::setPace(0.0f);
    zoAutoPlayGame::setPace(1.5f);
    EXPECT_EQ(zoAutoPlayGame::instance().getPace(), 1.0f);
    zoAutoPlayGame::setPace(0.1f);
    zoAutoPlayGame::start();
    show(&groups);
    for (int move = 0; move < 20; ++move) {
        show(&result);
        show(&groups);
        screen.take();
        steps(4);
        std::vector<std::string> moves = screen.take();
        ASSERT_FALSE(moves.empty()) << move;
        EXPECT_EQ(moves.front(), "initialize");
    }
    zoAutoPlayGame::setPace(1.0f);
}

TEST_F(AutoPlayTest, TheRunStopsOnAnyScreenOnceTheChainIsFinished)
{
    zoAutoPlayGame::start();
    show(&groups);
    program.take();
    screen.take();
    // The last reaction finishes every package; the end screens follow.
    for (const char* name : {"main_game_1", "main_game_2", "main_game_3"})
        game(name).setCompleted(true);
    show(&teaser);
    EXPECT_FALSE(zoAutoPlayGame::instance().isRunning());
    EXPECT_EQ(program.take(), (std::vector<std::string>{"layout MainMenu"}));
    EXPECT_TRUE(screen.take().empty());
    EXPECT_EQ(zoAutoPlayGame::instance().getFailure(), "");
}

// Over the episode tree (or any screen), each box is answered before the
// player's next step (closed as by the back key, one a step); only once the
// boxes are gone and nothing else happens is the package opened again.
TEST_F(AutoPlayTest, BoxesOverTheEpisodeTreeAreAnsweredBeforeTheNextStep)
{
    zoAutoPlayGame::start();
    EXPECT_EQ(program.take(), (std::vector<std::string>{"play_episode main_game_1  1"}));
    show(&tree);
    JMessageBox* first = queueBox("OK", "");
    env.application().showMessageBox(&closes, 8, "TEXT", "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    steps(1);
    EXPECT_EQ(first->getResult(), JMessageBox::kResultClosed);
    for (int i = 0; i < 20 && !dialogs().isEmpty(); ++i) {
        EXPECT_TRUE(program.take().empty());
        EXPECT_TRUE(screen.take().empty());
        steps(1);
    }
    EXPECT_EQ(closes.closes, (std::vector<std::string>{"7:4", "8:4"}));
    steps(zoAutoPlayGame::kQuietSteps - 1);
    EXPECT_TRUE(program.take().empty());
    steps(1);
    EXPECT_EQ(program.take(), (std::vector<std::string>{"play_episode main_game_1  1"}));
    EXPECT_TRUE(zoAutoPlayGame::instance().isRunning());
}

// A package that never brings the game screen ends the run after the bound:
// one line naming the package, the screen and the last box, then the main menu.
TEST_F(AutoPlayTest, APackageThatNeverBringsTheGameScreenEndsTheRunAfterTheBound)
{
    zoAutoPlayGame::start();
    show(&elsewhere);
    queueBox("MESSAGEBOX_YES", "MESSAGEBOX_NO");
    steps(zoAutoPlayGame::kStepBound - 1);
    EXPECT_TRUE(zoAutoPlayGame::instance().isRunning());
    // Opened again each time nothing happened for a while.
    std::vector<std::string> opened = program.take();
    EXPECT_GE(opened.size(), 3u);
    for (const std::string& line : opened)
        EXPECT_EQ(line, "play_episode main_game_1  1");
    steps(1);
    EXPECT_FALSE(zoAutoPlayGame::instance().isRunning());
    EXPECT_EQ(program.take(), (std::vector<std::string>{"layout MainMenu"}));
    const std::string& failure = zoAutoPlayGame::instance().getFailure();
    for (const char* part : {"main_game_1", "\"Groups\"", "120 steps", "screen Elsewhere", "box message_box"})
        EXPECT_NE(failure.find(part), std::string::npos) << part << " in " << failure;
    EXPECT_EQ(env.application().getScheduler().timer(&zoAutoPlayGame::instance()), nullptr);
}

// Progress is a discovery, not a screen: a loop of result screens keeps the
// run going while elements are discovered, and ends it the bound after the
// last discovery, with the line naming the package and the screen.
TEST_F(AutoPlayTest, ResultScreensThatDiscoverNothingEndTheRunAfterTheBound)
{
    zoAutoPlayGame::setPace(0.1f);
    zoAutoPlayGame::start();
    show(&groups);
    // A result every four steps, a discovery every hundred: past the bound.
    int step = 0;
    for (const char* element : {"E10", "E11", "E12"}) {
        for (int i = 0; i < 25; ++i, step += 4) {
            show(&result);
            show(&groups);
            steps(4);
        }
        game("main_game_1").openElement(element, 0, false);
    }
    ASSERT_TRUE(zoAutoPlayGame::instance().isRunning()) << step << " steps";
    ASSERT_GT(step, zoAutoPlayGame::kStepBound);
    // Then nothing new: the step that sees the discovery starts the count,
    // and the run lasts the bound from there.
    steps(1);
    for (int i = 0; i < zoAutoPlayGame::kStepBound - 1; ++i) {
        if (i % 4 == 0) {
            show(&result);
            show(&groups);
        }
        steps(1);
    }
    EXPECT_TRUE(zoAutoPlayGame::instance().isRunning());
    program.take();
    steps(1);
    EXPECT_FALSE(zoAutoPlayGame::instance().isRunning());
    EXPECT_EQ(program.take(), (std::vector<std::string>{"layout MainMenu"}));
    const std::string& failure = zoAutoPlayGame::instance().getFailure();
    for (const char* part : {"main_game_1", "no discovery", "120 steps", "screen Groups"})
        EXPECT_NE(failure.find(part), std::string::npos) << part << " in " << failure;
    zoAutoPlayGame::setPace(1.0f);
}

// A package that cannot be opened yet: the first artifact it needs that is
// not opened is assembled on the artifacts screen; one that needs an element
// not discovered yet ends the run with its line.
TEST(AutoPlayArtifacts, TheNeededArtifactsAreAssembledOrTheRunStopsWithTheReason)
{
    struct Case {
        std::vector<std::string> opened;
        std::vector<std::string> commands;
        std::string artifactMessage;
        std::vector<std::string> failure;
    };
    const Case cases[] = {
        {{"art_open"}, {"layout Artifacts"}, "art_start", {}},
        {{"art_open", "art_start"}, {"layout MainMenu"}, "", {"art_later", "E03", "not discovered"}},
    };
    for (const Case& c : cases) {
        ScreensEnvironment env;
        env.makeCurrentGame(BuildPaths::fixturesDir() + "/application/gated/data", "first");
        ScreenServicesWithCurrent services;
        ProgramRecorder program;
        CommandDispatcher::instance().registerHandler("", &program);
        GameFlow& flow = *env.application().getGameFlow();
        flow.getGame("first")->setCompleted(true);
        ASSERT_FALSE(flow.getGame("gated")->canBeOpened());
        for (const char* name : {"E00", "E01"})
            ASSERT_NE(flow.getOpenedElementsMap().count(name), 0u) << name;
        ArtifactMng artifacts;
        for (const std::string& id : c.opened)
            ASSERT_TRUE(artifacts.findArtifact(id)->open()) << id;

        zoAutoPlayGame::start();
        EXPECT_EQ(program.take(), c.commands);
        EXPECT_EQ(env.application().getMessageQueue().popMessage("artifactID"), c.artifactMessage);
        const std::string& failure = zoAutoPlayGame::instance().getFailure();
        EXPECT_EQ(zoAutoPlayGame::instance().isRunning(), c.failure.empty());
        EXPECT_EQ(failure.empty(), c.failure.empty()) << failure;
        for (const std::string& part : c.failure)
            EXPECT_NE(failure.find(part), std::string::npos) << part << " in " << failure;
        if (zoAutoPlayGame::instance().isRunning()) {
            // Leaves the run as a touch on the game screen does.
            Layout groups;
            groups.setOwnedByParent(false);
            groups.setLayoutName("Groups");
            services.current = &groups;
            sendNamedEvent(kEventLayoutDidChange, EventValue(), EventValue(static_cast<Layout*>(&groups)));
            zoAutoPlayGame::instance().onEvent(Event(JButton::kUserInteractionEvent));
            services.current = nullptr;
        }
        EXPECT_FALSE(zoAutoPlayGame::instance().isRunning());
        CommandDispatcher::instance().unregisterHandler("", &program);
    }
}

TEST(AutoPlayDelays, AboutOneInThirteenComesEarly)
{
    std::srand(7);
    int early = 0;
    for (int i = 0; i < 1000; ++i) {
        float delay = zoAutoPlayGame::nextMoveDelay();
        if (delay <= 10.0f) {
            EXPECT_GE(delay, 2.0f);
            ++early;
        } else {
            EXPECT_GE(delay, 22.0f);
            EXPECT_LT(delay, 37.0f);
        }
    }
    // 7.5 % expected: 75 of 1,000.
    EXPECT_GT(early, 50);
    EXPECT_LT(early, 100);
}
