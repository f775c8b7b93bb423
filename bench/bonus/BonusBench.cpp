// The bonuses: the checker's answer to a reaction with ten custom bonuses in
// its table, the daily bonus check, the pack widget filled with a two-good
// pack, and a grant with its reward box filled and queued.
#include "../../tests/support/NullDevice.cpp"
#include "support/BuildPaths.h"

#include "application/Application.h"
#include "bonus/BonusChecker.h"
#include "bonus/BonusPack.h"
#include "bonus/BonusPackWidget.h"
#include "bonus/DailyBonus.h"
#include "core/Config.h"
#include "core/Event.h"
#include "platform/host/HostClock.h"
#include "shop/CommodityManager.h"
#include "ui/DialogManager.h"

#include "../../tests/support/NullDevice.h"

#include <benchmark/benchmark.h>

#include <tinyxml.h>

#include <memory>
#include <string>

namespace {

// An application over the sample bundle with its default configuration (no
// user file is read or written), the sample goods, a fixed wall clock and a
// bonus checker.
struct BonusBenchApp {
    BonusBenchApp()
    {
        HostClock::setFixedStep(1000.0 / 60.0);
        HostClock::setVirtualTime(1700000000ULL * 1000000ULL);
        Device::setInstance(new NullDevice);
        app = std::make_unique<Application>();
        app->setDataRoot(BuildPaths::sourceDir() + "/bundle");
        Application::setInstance(app.get());
        app->createConfig();
        app->getCommodityManager()->loadFolder(app->getDataPath("shop"));
        app->setCurrentTime(1700000000);
        checker = std::make_unique<BonusChecker>();
    }
    std::unique_ptr<Application> app;
    std::unique_ptr<BonusChecker> checker;
};

BonusBenchApp& benchApp()
{
    static BonusBenchApp* shared = new BonusBenchApp;
    return *shared;
}

void BM_BonusCheckerReactionTenCustom(benchmark::State& state)
{
    BonusBenchApp& bench = benchApp();
    Config& config = *bench.app->getConfig();
    for (int i = 1; i <= 10; ++i) {
        const std::string key = "shop_bonus_" + std::to_string(100 + i);
        config.setString(key, "{\"type\":\"custom\",\"class\":\"bench_missing_handler\"}");
        config.setString(key + "_state", "check");
    }
    bench.checker->startListening();
    // Events in a later second than the reload: the table is walked each time.
    bench.app->setCurrentTime(1700000001);
    Event event("event_element_reaction");
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.checker->onEvent(event));
    state.counters["entries"] = static_cast<double>(bench.checker->getCustomBonuses().size());
    for (int i = 1; i <= 10; ++i)
        config.setString("shop_bonus_" + std::to_string(100 + i) + "_state", "");
    bench.checker->startListening();
}
BENCHMARK(BM_BonusCheckerReactionTenCustom);

void BM_CheckDailyBonus(benchmark::State& state)
{
    Config& config = *benchApp().app->getConfig();
    config.setBool("social_net_db_enabled", true);
    config.setUInt("db_first", 1699990000);
    config.setUInt("db_next", 1699999000);
    config.setUInt("db_current_day", 3);
    config.setUInt("db_last_reaction", 1699999500);
    for (auto _ : state)
        benchmark::DoNotOptimize(checkDailyBonus());
}
BENCHMARK(BM_CheckDailyBonus);

void BM_ShowTwoGoodPack(benchmark::State& state)
{
    BonusBenchApp& bench = benchApp();
    TiXmlDocument document;
    document.Parse("<BonusPackWidget><Widget name=\"small\"><Text name=\"mana\"/>"
                   "<CommodityWidget name=\"bonus\"><Image name=\"img\"/><Text name=\"amount\"/></CommodityWidget>"
                   "</Widget><Widget name=\"big\"><Text name=\"mana\"/>"
                   "<CommodityWidget name=\"bonus1\"><Image name=\"img\"/><Text name=\"amount\"/></CommodityWidget>"
                   "<CommodityWidget name=\"bonus2\"><Image name=\"img\"/><Text name=\"amount\"/></CommodityWidget>"
                   "</Widget></BonusPackWidget>");
    BonusPackWidget widget;
    widget.loadFromXml("", document.RootElement());
    CommodityManager::PackPtr pack = bench.app->getCommodityManager()->getBonusPack("day3_mana");
    for (auto _ : state)
        BonusPackWidget::showBonusPack(&widget, pack.get(), false);
    state.counters["items"] = static_cast<double>(pack->items.size());
}
BENCHMARK(BM_ShowTwoGoodPack);

void BM_GiveBonusWithItsBox(benchmark::State& state)
{
    BonusBenchApp& bench = benchApp();
    CommodityManager::PackPtr pack = bench.app->getCommodityManager()->getBonusPack("day5_mana_hints");
    DialogManager* dialogs = bench.app->getDialogManager();
    for (auto _ : state) {
        bench.checker->giveBonus(nullptr, pack.get(), "DAILY_BONUS", nullptr);
        // The box closes at once (its closing counts here): the next grant deletes it.
        dialogs->closeAll(false);
    }
}
BENCHMARK(BM_GiveBonusWithItsBox);

} // namespace
