// The game flow loaded on a set-up thread while the main thread traces, then
// played on the main thread: the trace shares its file and the event texts
// between both.
#include "application/Application.h"
#include "core/CommandDispatcher.h"
#include "core/EventDispatcher.h"
#include "core/Trace.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "support/BuildPaths.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <thread>

TEST(GameFlowThreads, LoadedOnTheSetUpThreadWithTheTraceOn)
{
    TempDir dir;
    Device::setInstance(new NullDevice);
    {
        Application application;
        application.setDataRoot(BuildPaths::bundleDir());
        application.setDocumentsRoot(dir.path());
        application.createConfig();
        Application::setInstance(&application);
        ASSERT_TRUE(Trace::open(dir.file("t.txt")));
        Trace::observeEventsAndCommands();

        GameFlow& flow = *application.getGameFlow();
        std::atomic<bool> loaded{false};
        std::thread setup([&] {
            flow.load();
            loaded.store(true);
        });
        // The main thread's frames keep tracing while set-up runs.
        while (!loaded.load())
            Trace::write("layout", "Splash");
        setup.join();

        flow.setCurrentGame("main_game_1");
        Game& game = *flow.getCurrentGame();
        flow.react(ReactionSource("Water", "Fire"), game.findReactionResult(ReactionSource("Water", "Fire")));
        flow.update(JTime::fromSeconds(0.016f));
        EXPECT_EQ(flow.getOpenedElementsMap().size(), 5u);

        Trace::close();
        EventDispatcher::instance().setObserver(nullptr);
        CommandDispatcher::instance().setObserver(nullptr);
        Application::setInstance(nullptr);
    }
    Device::setInstance(nullptr);

    std::istringstream in(TempDir::read(dir.file("t.txt")));
    bool loadTraced = false;
    bool reactionTraced = false;
    for (std::string line; std::getline(in, line);) {
        loadTraced = loadTraced || line == "event event_element_opened main_game_1 Air";
        reactionTraced = reactionTraced || line == "event event_element_reaction main_game_1 Fire,Water Steam 1";
        // The episode's tutorial steps start waiting as the package loads.
        EXPECT_TRUE(line.rfind("event ", 0) == 0 || line == "layout Splash" || line.rfind("tutorial step ", 0) == 0)
            << line;
    }
    EXPECT_TRUE(loadTraced);
    EXPECT_TRUE(reactionTraced);
}
