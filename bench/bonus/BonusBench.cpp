// The bonuses: the checker's answer to a reaction with ten custom bonuses in
// its table, the daily bonus check, the pack widget filled with a two-good
// pack, and a grant with its reward box filled and queued. The sales: the
// status bar's two countdown queries, the offers' timer pass, the timed
// actions' frame update and one frame of a turning fortune wheel. The free
// bonus list's refresh over ten entries, the presenter's answer to an event
// with twenty presents, and one steady frame of the light box.
#include "../../tests/support/NullDevice.cpp"
#include "support/BuildPaths.h"

#include "application/Application.h"
#include "../AllocationCounter.h"
#include "bonus/AutoAction.h"
#include "bonus/AutoOffers.h"
#include "bonus/BonusChecker.h"
#include "bonus/BonusPack.h"
#include "bonus/BonusPackWidget.h"
#include "bonus/BonusScrollList.h"
#include "bonus/CommodityPresenter.h"
#include "bonus/MessageBoxPentagram.h"
#include "bonus/PresentList.h"
#include "bonus/DailyBonus.h"
#include "bonus/MessageBoxFortune.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "model/GameFlow.h"
#include "platform/host/HostClock.h"
#include "shop/CommodityManager.h"
#include "ui/DialogManager.h"
#include "ui/Label.h"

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

// The sample presets with the doubling switches on: the low-mana offer and its
// followers run.
AutoOffers& runningOffers()
{
    static AutoOffers* offers = [] {
        BonusBenchApp& bench = benchApp();
        Config& config = *bench.app->getConfig();
        for (const char* key : {"auto_offers_enabled", "inapp_mulx2_bonuses_enabled", "auto_action_enable"})
            config.setBool(key, true);
        AutoOffers* made = AutoOffers::instance();
        made->resetForTests();
        made->refreshModes();
        made->loadPresets();
        made->startLowManaOffer(AutoOffers::kLowManaOffer);
        bench.app->getDialogManager()->closeAll(true);
        return made;
    }();
    return *offers;
}

void BM_OfferTimeLeft(benchmark::State& state)
{
    AutoOffers& offers = runningOffers();
    uint64_t before = benchAllocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(offers.getOfferTimeLeft());
    state.counters["records"] = static_cast<double>(offers.getOffers().size());
    state.counters["allocs"] = static_cast<double>(benchAllocations.load() - before) / state.iterations();
}
BENCHMARK(BM_OfferTimeLeft);

void BM_InappBonusTimeLeft(benchmark::State& state)
{
    benchApp();
    uint64_t before = benchAllocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(getInappBonusTimeLeft());
    state.counters["allocs"] = static_cast<double>(benchAllocations.load() - before) / state.iterations();
}
BENCHMARK(BM_InappBonusTimeLeft);

void BM_OffersTimerPass(benchmark::State& state)
{
    AutoOffers& offers = runningOffers();
    // Every condition holds; the offers run already, so nothing starts again.
    for (auto _ : state)
        offers.tick(60);
}
BENCHMARK(BM_OffersTimerPass);

void BM_AutoActionUpdate(benchmark::State& state)
{
    BonusBenchApp& bench = benchApp();
    runningOffers();
    // A fresh object over an empty file (the old one saves first).
    Config& config = *bench.app->getConfig();
    config.setBool("auto_action_enable", false);
    bench.app->createAutoAction();
    config.setBool("auto_action_enable", true);
    bench.app->createAutoAction();
    AutoAction* actions = bench.app->getAutoAction();
    // Two running actions, as a file read at start-up gives them.
    const std::string start = std::to_string(bench.app->getCurrentTime());
    actions->readState("<Actions><Action id=\"mana450\" infoID=\"inapp2\"><StartTime>" + start +
                       "</StartTime><Bonus>{\"name\":\"mana450_auto\",\"items\":[{\"name\":\"mana\",\"amount\":90}]}"
                       "</Bonus></Action><Action id=\"mana1000\" infoID=\"inapp3\"><StartTime>" + start +
                       "</StartTime><Bonus>{\"name\":\"mana1000_auto\",\"items\":[{\"name\":\"mana\",\"amount\":200}]}"
                       "</Bonus></Action></Actions>");
    uint64_t before = benchAllocations.load();
    for (auto _ : state)
        actions->update(JTime::fromMilliseconds(16));
    state.counters["allocs"] = static_cast<double>(benchAllocations.load() - before) / state.iterations();
    state.counters["actions"] = static_cast<double>(actions->getActions().size());
}
BENCHMARK(BM_AutoActionUpdate);

// A wheel built by code: the table, eight slots with a child per kind, the
// arrow and the countdown.
void BM_FortuneWheelFrame(benchmark::State& state)
{
    benchApp();
    MessageBoxFortune wheel;
    auto add = [](Widget* parent, const std::string& name) {
        auto* child = new Widget;
        child->setName(name);
        child->setOwnedByParent(true);
        parent->addChild(child, 0, false);
        return child;
    };
    Widget* table = add(&wheel, "wheel_table");
    for (int position = 0; position < 8; ++position) {
        Widget* slot = add(table, "slot_" + std::to_string(position));
        for (const char* kind : {"mana", "gray", "dotted", "hint1", "hint2", "hint3", "disable_repetitions",
                                 "_JACKPOT_", "_CHEST_", "_SPIN_"})
            add(slot, kind);
    }
    add(&wheel, "wheel_arrow");
    auto* countdown = new Label;
    countdown->setName("countdown");
    countdown->setOwnedByParent(true);
    wheel.addChild(countdown, 0, false);
    wheel.willAppear();
    wheel.startSpin();
    wheel.update(JTime::fromMilliseconds(16));
    uint64_t before = benchAllocations.load();
    int64_t frames = 0;
    for (auto _ : state) {
        // A fresh spin (not measured) once the wheel is about to stop.
        if (wheel.isLanded()) {
            state.PauseTiming();
            wheel.willAppear();
            wheel.startSpin();
            wheel.update(JTime::fromMilliseconds(16));
            before = benchAllocations.load();
            frames = 0;
            state.ResumeTiming();
        }
        wheel.update(JTime::fromMilliseconds(16));
        ++frames;
    }
    state.counters["allocs"] = frames != 0 ? static_cast<double>(benchAllocations.load() - before) / frames : 0.0;
}
BENCHMARK(BM_FortuneWheelFrame);

// Ten plain entries filling ten slots built by code (each with a pack box, two
// labels, an icon and a button).
void BM_FreeBonusListRefreshTen(benchmark::State& state)
{
    BonusBenchApp& bench = benchApp();
    Config& config = *bench.app->getConfig();
    config.setString("shop_bonus_0", "");
    for (int i = 1; i <= 10; ++i)
        config.setString("shop_bonus_" + std::to_string(i),
                         "{\"type\":\"link\",\"action\":\"timed\",\"timeout\":3600,\"uri\":\"https://x.test\","
                         "\"id\":\"day3_mana\"}");
    Widget root;
    auto* list = new BonusScrollList;
    list->setOwnedByParent(true);
    root.addChild(list, 0, false);
    for (int i = 0; i < 10; ++i) {
        auto* slot = new Widget("free" + std::to_string(i));
        slot->setOwnedByParent(true);
        list->addChild(slot, 0, false);
        for (const char* name : {"price", "desc"}) {
            auto* label = new Label;
            label->setName(name);
            label->setOwnedByParent(true);
            slot->addChild(label, 0, false);
        }
    }
    list->willAppear();
    uint64_t before = benchAllocations.load();
    int64_t runs = 0;
    for (auto _ : state) {
        list->refresh();
        ++runs;
    }
    state.counters["allocs"] = runs != 0 ? static_cast<double>(benchAllocations.load() - before) / runs : 0.0;
    list->didDisappear();
    for (int i = 0; i <= 10; ++i)
        config.erase("shop_bonus_" + std::to_string(i));
}
BENCHMARK(BM_FreeBonusListRefreshTen);

// Twenty event presents on other events than the one sent: the list walked.
void BM_PresenterEventTwentyPresents(benchmark::State& state)
{
    benchApp();
    std::string file = "<presents>";
    for (int i = 0; i < 20; ++i)
        file += "<present><gameType>main</gameType><quantity>1</quantity><rewards>hint1</rewards>"
                "<openedNumber>3</openedNumber><event>ev_" + std::to_string(i) + "</event></present>";
    file += "</presents>";
    PresentList::reset();
    PresentList::instance().loadFromText(file);
    CommodityPresenter presenter;
    Event event("ev_other");
    for (auto _ : state)
        benchmark::DoNotOptimize(presenter.onEvent(event));
    PresentList::reset();
}
BENCHMARK(BM_PresenterEventTwentyPresents);

// One frame of a shown light box built by code, its texts unchanged.
void BM_LightBoxSteadyFrame(benchmark::State& state)
{
    BonusBenchApp& bench = benchApp();
    // The light edition with the light not full, so the box stays.
    auto* device = static_cast<NullDevice*>(Device::instance());
    const int gameType = device->gameType;
    device->gameType = 16;
    bench.app->getConfig()->setString("initgame_params_light_power", "30");
    MessageBoxPentagram box;
    // Its children are built here, not read from the layout file.
    box.setXmlFile("");
    for (const char* name : {"title", "time", "button_1_desc", "button_bottom_desc", "button_2_text", "button_2_desc",
                             "button_3_text", "button_4_text"}) {
        auto* label = new Label;
        label->setName(name);
        label->setOwnedByParent(true);
        box.addChild(label, 0, false);
    }
    box.willAppear();
    box.update(JTime::fromMilliseconds(16));
    uint64_t before = benchAllocations.load();
    int64_t frames = 0;
    for (auto _ : state) {
        box.update(JTime::fromMilliseconds(16));
        ++frames;
    }
    state.counters["allocs"] = frames != 0 ? static_cast<double>(benchAllocations.load() - before) / frames : 0.0;
    box.didDisappear();
    device->gameType = gameType;
}
BENCHMARK(BM_LightBoxSteadyFrame);

} // namespace
