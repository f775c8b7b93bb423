// The shop over the sample bundle (phone screens, free-to-play goods): one
// steady frame of the shop screen "Shop" (nine items, the mana counter, no
// flight), which should allocate nothing while nothing changes; one frame
// while an icon flies into the status bar; and one update of a hint goods
// item while its free hint recharges. Then one frame of a shop item's frame
// timer while its good runs (its text is rebuilt only when its second
// changes), and a rebuild of the sale notification's action table over 20
// products with a bonus and 20 discounts, with the saved table merged in.
#include "../../tests/support/NullDevice.cpp"
#include "../AllocationCounter.h"
#include "../ScratchFolder.h"
#include "support/BuildPaths.h"

#include "application/Application.h"
#include "core/Config.h"
#include "core/Json.h"
#include "graphics/ScreenScaler.h"
#include "shop/Commodity.h"
#include "shop/ActionNotification.h"
#include "shop/CommodityManager.h"
#include "shop/FrameItemTimer.h"
#include "shop/HintItem.h"
#include "shop/LayoutShop.h"
#include "shop/ShopItem.h"

#include "../../tests/support/NullDevice.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <memory>
#include <string>

namespace {

// An application over the sample bundle's phone screens with the sample goods
// loaded; documents in a scratch folder.
struct ShopBenchApp {
    // Installs the device and the application as the global instances that the screens and goods
    // work through. The edition is set before loadFolder reads the goods, and the window size
    // before the aspect and resolution are chosen, so keep this order.
    ShopBenchApp()
    {
        auto* device = new NullDevice;
        device->gameType = Device::GAME_TYPE_F2P;
        Device::setInstance(device);
        ScreenScaler::instance().setWindowSize(640, 1136);
        app = std::make_unique<Application>();
        app->setDataRoot(BuildPaths::sourceDir() + "/bundle");
        app->setDocumentsRoot(documents.path);
        Application::setInstance(app.get());
        app->chooseAspect();
        app->chooseResolution();
        app->createConfig();
        app->getCommodityManager()->loadFolder(app->getDataPath("shop"));
    }
    // Declared before app, so the folder exists before the application is built and would outlive
    // it on destruction.
    ScratchFolder documents;
    std::unique_ptr<Application> app;
};

// Builds the application on the first call and never deletes it. Device, config and goods are
// therefore shared: what one benchmark consumes or stores is still there for the next one that
// runs in the same process.
ShopBenchApp& shopApp()
{
    static ShopBenchApp* shared = new ShopBenchApp;
    return *shared;
}

// The sample shop screen, shown.
std::unique_ptr<LayoutShop> sampleShop()
{
    auto shop = std::make_unique<LayoutShop>();
    shop->loadXmlFile("shop.xml");
    shop->willAppear();
    shop->didAppear();
    return shop;
}

// Averages the allocations of LayoutShop::update over the timed frames. The average can be a
// fraction: 5 allocations in 1,000 frames read as 0.005, so a value just above zero means a rare
// allocation, not one per frame.
void BM_ShopSteadyFrame(benchmark::State& state)
{
    // Called for its effect alone: the global application must stand before sampleShop loads the
    // screen.
    shopApp();
    std::unique_ptr<LayoutShop> shop = sampleShop();
    const JTime frame = JTime::fromMilliseconds(16);
    // Two untimed updates take the work of the first frames, so that it does not count towards the
    // steady ones.
    shop->update(frame);
    shop->update(frame);
    uint64_t allocations = 0;
    for (auto _ : state) {
        // The counter is read right before and after the update, which keeps allocations of the
        // benchmark loop itself out of the sum.
        const uint64_t before = benchAllocations.load();
        shop->update(frame);
        allocations += benchAllocations.load() - before;
    }
    int items = 0;
    // The comparison adds 1 for a ShopItem and 0 for other children of the scroll field, so the
    // counter confirms how many items the measured screen held.
    for (Widget* child : shop->findChild("scroll_field", true)->getChildren())
        items += dynamic_cast<ShopItem*>(child) != nullptr;
    state.counters["items"] = items;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    shop->willDisappear();
    shop->didDisappear();
}
BENCHMARK(BM_ShopSteadyFrame)->Unit(benchmark::kMicrosecond);

void BM_ShopFrameWithAFlight(benchmark::State& state)
{
    shopApp();
    std::unique_ptr<LayoutShop> shop = sampleShop();
    const JTime frame = JTime::fromMilliseconds(16);
    shop->update(frame);
    for (auto _ : state) {
        // No flight exists on the first pass, so one is started there and again whenever the last
        // has landed. The clock is stopped meanwhile, which leaves the start of a flight out of
        // the frame time.
        if (shop->getFlightCount() == 0) {
            state.PauseTiming();
            shop->animateItem("light2");
            state.ResumeTiming();
        }
        shop->update(frame);
    }
    shop->willDisappear();
    shop->didDisappear();
}
BENCHMARK(BM_ShopFrameWithAFlight)->Unit(benchmark::kMicrosecond);

void BM_HintItemUpdateRecharging(benchmark::State& state)
{
    Application& app = *shopApp().app;
    // A free edition recharges its hints.
    static_cast<NullDevice*>(Device::instance())->gameType = Device::GAME_TYPE_FREE;
    // The goods were loaded for the free-to-play edition; they are dropped and read again now that
    // the device reports the free one. The hint is looked up only after this reload.
    app.getCommodityManager()->clear();
    app.getCommodityManager()->loadFolder(app.getDataPath("shop"));
    Commodity* hint = app.getCommodity("hint1");
    // Consuming the whole amount leaves no hints, whatever number the goods file gives.
    hint->consume(hint->getAmount());
    // Puts the end of the recharge 30 past the current time: at 1000 the stored value is 1030. The
    // config key is the good's name followed by _timeout.
    app.getConfig()->setUInt("hint1_timeout", static_cast<uint64_t>(app.getCurrentTime() + 30));
    TiXmlDocument document;
    document.Parse("<HintItem name=\"1\" commodity=\"hint1\">"
                   "<Button name=\"use\"/><Button name=\"use_d\"/><Widget name=\"use_disable\"/><Button name=\"buy\"/>"
                   "<Text name=\"remain\"/><Text name=\"timer\"/><Text name=\"text\"/>"
                   "<ProgressBarWidget name=\"bar\"/><Widget name=\"border_enable\"/><Widget name=\"border_disable\"/>"
                   "</HintItem>");
    HintItem item;
    item.loadFromXml("", document.RootElement());
    item.willAppear();
    const JTime frame = JTime::fromMilliseconds(16);
    item.update(frame);
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = benchAllocations.load();
        item.update(frame);
        allocations += benchAllocations.load() - before;
    }
    // Read after the loop, so a 1 tells that the hint was still recharging when the last frame had
    // been timed; a 0 means the figures cover another state.
    state.counters["recharging"] = hint->isRecharging() ? 1 : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    item.didDisappear();
    // The device is shared, so the edition goes back to the one that ShopBenchApp set.
    static_cast<NullDevice*>(Device::instance())->gameType = Device::GAME_TYPE_F2P;
}
BENCHMARK(BM_HintItemUpdateRecharging);

void BM_FrameItemTimerRunningFrame(benchmark::State& state)
{
    Application& app = *shopApp().app;
    Commodity* luck = app.getCommodity("luck");
    // Changes the amount of the shared good, one used and two added, before the timer is built.
    // The running counter below reports whether the timer really ran at the end.
    luck->consume(1);
    luck->add(2, false);
    TiXmlDocument document;
    document.Parse("<FrameItemTimer commodity=\"luck\" event=\"commodity_cgf_changed\">"
                   "<Text name=\"time\"/></FrameItemTimer>");
    FrameItemTimer timer;
    timer.loadFromXml("", document.RootElement());
    timer.willAppear();
    const JTime frame = JTime::fromMilliseconds(16);
    timer.update(frame);
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = benchAllocations.load();
        timer.update(frame);
        allocations += benchAllocations.load() - before;
    }
    state.counters["running"] = timer.isRunning() ? 1 : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    timer.didDisappear();
}
BENCHMARK(BM_FrameItemTimerRunningFrame);

// Fills the config with products and discounts, then times the rebuild alone. The config belongs
// to the shared application, so these entries stay in it afterwards.
void BM_ActionTableRebuild(benchmark::State& state)
{
    Application& app = *shopApp().app;
    Config& config = *app.getConfig();
    const int64_t now = app.getCurrentTime();
    const char* goods[] = {"hint1", "hint2", "hint3", "dotted", "gray", "key", "luck", "light1", "light2", "light3"};
    std::string discounts = "{";
    for (int i = 0; i < 20; ++i) {
        // Each product gets its own key and its own bonus end, from now + 3600 for inappBench0 to
        // now + 3619 for inappBench19, so all the bonuses still lie ahead when the table is built.
        config.setString("inappBench" + std::to_string(i),
                         "{\"id\":\"mana200\",\"what\":\"mana200\",\"bonus\":\"starterKitBonus\",\"bonusEndTime\":" +
                             std::to_string(now + 3600 + i) + "}");
        // Ten names serve for 20 discounts because the second round adds a suffix: i = 0 gives
        // "hint1":10, i = 9 gives "light3":19, i = 10 gives "hint1_b":20 and i = 19 gives
        // "light3_b":29. The closing brace is added when the string is stored.
        discounts += std::string(i != 0 ? "," : "") + "\"" + goods[i % 10] + (i < 10 ? "" : "_b") + "\":" +
                     std::to_string(10 + i);
    }
    config.setString("price_shop_discounts", discounts + "}");
    ActionNotification notification;
    // A first rebuild is saved before the timing starts, so each timed rebuild finds a saved table
    // to merge.
    notification.rebuildActionTable();
    notification.saveActionTable();
    for (auto _ : state) {
        notification.rebuildActionTable();
        benchmark::DoNotOptimize(notification.getActionTable());
    }
    size_t entries = 0;
    // Walks the items until next() runs past the last one and the node is null.
    for (JsonNode entry = notification.getActionTable()->get("items").firstChild(); !entry.isNull(); entry.next())
        ++entries;
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_ActionTableRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
