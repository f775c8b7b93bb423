// The achievements over the sample bundle: one "event_check_achievement" (the
// rule set over the current package state, then the save, skipped when its
// text did not change) with every main package completed, before and after
// the all-reactions achievement "605842" is done (before it, each check walks
// every reaction of the game); and one fill of the achievements screen's 30
// entries (texts, pictures held from the cache, the progress text), its
// pictures stand-ins without pixels.
#include "../AllocationCounter.h"
#include "../ScratchFolder.h"
#include "support/BuildPaths.h"
#include "support/NullDevice.h"
#include "support/SizedImage.h"

#include "application/Application.h"
#include "core/EventDispatcher.h"
#include "graphics/ScreenScaler.h"
#include "core/EventNames.h"
#include "core/EventValue.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "resources/Localization.h"
#include "social/AchievementsCheckerZembleOrin.h"
#include "social/AchievementsLayout.h"
#include "social/AchievementsMng.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "ui/XmlDocumentCache.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

template <class T>
T* achievementsBenchChild(Widget& parent, const std::string& name)
{
    auto* child = new T;
    child->setName(name);
    child->setOwnedByParent(true);
    parent.addChild(child, 0, true);
    return child;
}

// An application over the sample bundle (tablet), its documents in a scratch
// folder, with the English texts, the game's packages and the achievements.
struct AchievementsBenchApp {
    AchievementsBenchApp()
        : localization(BuildPaths::sourceDir() + "/bundle/localization", "EN")
    {
        Device::setInstance(new NullDevice);
        ScreenScaler::instance().setDesignSize(1024, 768);
        ScreenScaler::instance().setWindowSize(1024, 768);
        localization.setLanguage("EN", nullptr);
        Localization::setInstance(&localization);
        Application::setInstance(&application);
        application.setDataRoot(BuildPaths::sourceDir() + "/bundle");
        application.setDocumentsRoot(documents.path);
        application.chooseAspect();
        application.chooseResolution();
        application.createConfig();
        application.createNotifications();
        application.getGameFlow()->load();
        registerAchievementsChecker();
        application.createAchievementsAndCloud();
    }
    ~AchievementsBenchApp()
    {
        XmlDocumentCache::purge();
        Application::setInstance(nullptr);
        Localization::setInstance(nullptr);
        Device::setInstance(nullptr);
    }
    AchievementsMng& manager() { return *application.getAchievementsMng(); }

    ScratchFolder documents;
    Localization localization;
    Application application;
};

void BM_CheckAchievementEvent(benchmark::State& state)
{
    AchievementsBenchApp app;
    GameFlow& flow = *app.application.getGameFlow();
    for (const char* name : {"main_game_1", "main_game_2", "main_game_3", "main_game_4"}) {
        if (Game* game = flow.getGame(name))
            game->setCompleted(true);
    }
    flow.setCurrentGame("main_game_1");
    if (state.range(0) != 0)
        app.manager().unlock("605842");
    const char* key = "Water,Water,Sea,\n";
    // The first check unlocks what the state gives and saves; the rest repeat it.
    sendNamedEvent(kEventCheckAchievement, EventValue(), EventValue(key));
    const uint64_t before = benchAllocations.load();
    for (auto _ : state)
        sendNamedEvent(kEventCheckAchievement, EventValue(), EventValue(key));
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(benchAllocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.SetLabel(app.manager().isDone("605842") ? "605842 done" : "605842 not done");
}
BENCHMARK(BM_CheckAchievementEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FillAchievementsList(benchmark::State& state)
{
    AchievementsBenchApp app;
    ImageManager& cache = *app.application.getImageManager();
    AchievementsLayout screen;
    screen.setName("Achievements");
    achievementsBenchChild<Label>(screen, "achi_percent");
    achievementsBenchChild<Widget>(screen, "reset");
    int index = 0;
    for (const auto& [id, achievement] : app.manager().getAchievements()) {
        JButton* entry = achievementsBenchChild<JButton>(screen, "a" + id);
        achievementsBenchChild<Label>(*entry, "atext_name");
        achievementsBenchChild<Label>(*entry, "atext");
        achievementsBenchChild<JImage>(*entry, "icon");
        cache.addImage("achievements/" + id + ".png", std::make_unique<SizedImage>(64, 64));
        // Every other one done: both kinds of picture.
        if (index++ % 2 == 0)
            app.manager().unlock(id);
    }
    for (const char* lock : {"achievements/lock_achievement.png", "/achievements/lock_achievement.png"})
        cache.addImage(lock, std::make_unique<SizedImage>(64, 64));
    screen.willAppear();
    const uint64_t before = benchAllocations.load();
    for (auto _ : state)
        screen.fillList();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(benchAllocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["entries"] = static_cast<double>(index);
    screen.didDisappear();
}
BENCHMARK(BM_FillAchievementsList)->Unit(benchmark::kMicrosecond);

} // namespace
