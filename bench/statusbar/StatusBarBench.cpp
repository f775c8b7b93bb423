// The status bar and the log over the sample bundle (phone screens, package
// "main_game_1"): one frame of the groups screen's status bar (counters, light,
// repetition switch, offer countdown, next-package panel), which should
// allocate nothing while nothing changes, and one build of the log with 100
// reactions and 50 notifications (shown, then emptied).
#include "../../tests/support/NullDevice.cpp"
#include "../AllocationCounter.h"
#include "../ScratchFolder.h"
#include "support/BuildPaths.h"

#include "application/Application.h"
#include "menus/NotificationInfo.h"
#include "menus/NotificationMng.h"
#include "model/Game.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "model/LogicReactionInfo.h"
#include "screens/ReactionLogWidget.h"
#include "graphics/ScreenScaler.h"
#include "ui/Widget.h"

#include "../../tests/support/NullDevice.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An application over the sample bundle's phone screens with "main_game_1"
// as the current game; documents in a scratch folder.
struct StatusBarBenchApp {
    StatusBarBenchApp()
    {
        Device::setInstance(new NullDevice);
        ScreenScaler::instance().setWindowSize(640, 1136);
        app = std::make_unique<Application>();
        app->setDataRoot(BuildPaths::sourceDir() + "/bundle");
        app->setDocumentsRoot(documents.path);
        Application::setInstance(app.get());
        app->chooseAspect();
        app->chooseResolution();
        app->createConfig();
        app->createNotifications();
        app->getGameFlow()->load();
        app->getGameFlow()->setCurrentGame("main_game_1");
    }
    ScratchFolder documents;
    std::unique_ptr<Application> app;
};

StatusBarBenchApp& statusBarApp()
{
    static StatusBarBenchApp* shared = new StatusBarBenchApp;
    return *shared;
}

void BM_StatusBarFrame(benchmark::State& state)
{
    statusBarApp();
    Widget screen;
    screen.loadXmlFile("groups.xml");
    std::vector<Widget*> bar;
    for (const char* name : {"elements", "groups", "pentagram", "no_repeat", "action", "next_panel"}) {
        if (Widget* widget = screen.findChild(name, false))
            bar.push_back(widget);
    }
    screen.willAppear();
    screen.didAppear();
    const JTime frame = JTime::fromMilliseconds(16);
    for (Widget* widget : bar)
        widget->update(frame);
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = benchAllocations.load();
        for (Widget* widget : bar)
            widget->update(frame);
        allocations += benchAllocations.load() - before;
    }
    state.counters["widgets"] = static_cast<double>(bar.size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    screen.willDisappear();
    screen.didDisappear();
}
BENCHMARK(BM_StatusBarFrame);

void BM_LogBuild100Reactions50Notifications(benchmark::State& state)
{
    Application& app = *statusBarApp().app;
    Game* game = app.getGameFlow()->getCurrentGame();
    const char* const pairs[][3] = {{"Fire", "Water", "Steam"}, {"Earth", "Fire", "Lava"}, {"Air", "Water", "Rain"}};
    for (int i = 0; i < 100; ++i) {
        GameClock::fix(1000 + 2 * i);
        ReactionSource sources(pairs[i % 3][0], pairs[i % 3][1]);
        ReactionResult results;
        results.insert(pairs[i % 3][2]);
        game->addLastReaction(LogicReactionInfo(sources, results));
        // The log keeps a reaction only when it differs from the one before.
    }
    NotificationMng& log = *app.getNotificationMng();
    log.clear();
    for (int i = 0; i < 50; ++i) {
        GameClock::fix(1001 + 4 * i);
        log.add(new NotificationInfo("HINT_RECHARGED", "/notifications/unlock_episode.png", "", "", ""));
    }
    GameClock::release();
    Widget screen;
    screen.loadXmlFile("log.xml");
    auto* widget = screen.findChildAs<ReactionLogWidget>("log", false);
    for (auto _ : state) {
        screen.willAppear();
        screen.willDisappear();
        screen.didDisappear();
    }
    state.counters["items"] = 150;
    benchmark::DoNotOptimize(widget);
}
BENCHMARK(BM_LogBuild100Reactions50Notifications)->Unit(benchmark::kMicrosecond);

} // namespace
