// The store purchases: the manager's update on a clean frame, a status pass
// with the save over 100 purchases, a local price (its table cached), and a
// bank card's refresh. Each reports its allocations per iteration.
#include "../../tests/support/NullDevice.cpp"
#include "../AllocationCounter.h"
#include "support/BuildPaths.h"
#include "../ScratchFolder.h"

#include "application/Application.h"
#include "core/Config.h"
#include "shop/CommodityManager.h"
#include "shop/InAppManager.h"
#include "shop/InAppWidget.h"
#include "shop/PriceFormat.h"
#include "ui/Label.h"

#include "../../tests/support/NullDevice.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// An application over the sample bundle (its goods and price folders), a store
// that takes payments but lists nothing, purchases saved in a scratch folder.
struct InAppBenchApp {
    // The steps run from device to application to config to goods. The manager comes last and gets
    // its purchases path first, so init() finds all of these in place.
    InAppBenchApp()
    {
        auto* device = new NullDevice;
        device->payments = true;
        Device::setInstance(device);
        app = std::make_unique<Application>();
        app->setDataRoot(BuildPaths::sourceDir() + "/bundle");
        app->setDocumentsRoot(scratch.path);
        Application::setInstance(app.get());
        app->createConfig();
        app->getCommodityManager()->loadFolder(app->getDataPath("shop"));
        auto created = std::make_unique<InAppManager>();
        created->setPurchasesPath(scratch.path + "/purchases.xml");
        // The raw pointer is taken before the move, which leaves the unique_ptr empty.
        manager = created.get();
        app->setInAppManager(std::move(created));
        manager->init();
    }
    // Declared before the application, so the folder is there for the constructor to use and would
    // outlast the application on destruction.
    ScratchFolder scratch;
    std::unique_ptr<Application> app;
    InAppManager* manager = nullptr;
};

InAppBenchApp& benchApp()
{
    // Made on the first call and never deleted. All benchmarks here share it, so what one does to
    // the manager is seen by those that run later.
    static InAppBenchApp* shared = new InAppBenchApp;
    return *shared;
}

template <class Work>
void countAllocations(benchmark::State& state, Work work)
{
    // Only the difference around work() is added up, which leaves out what the benchmark library
    // allocates between iterations.
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = benchAllocations.load();
        work();
        allocations += benchAllocations.load() - before;
    }
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_InAppUpdateCleanFrame(benchmark::State& state)
{
    InAppManager* manager = benchApp().manager;
    // This unmeasured update takes up work left pending by init() or by another benchmark, so that
    // the loop starts on a clean frame.
    manager->update(JTime::fromMilliseconds(16));
    countAllocations(state, [manager] { manager->update(JTime::fromMilliseconds(16)); });
}
BENCHMARK(BM_InAppUpdateCleanFrame);

void BM_InAppStatusPassAndSave(benchmark::State& state)
{
    InAppBenchApp& bench = benchApp();
    std::string file = "<Purchases>";
    for (int i = 0; i < 100; ++i)
        file += "<Purchase name=\"mana_unlimited\" receipt=\"R" + std::to_string(i) + "\" status=\"2\"/>";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the first load. The 100 entries share one name and differ in their receipts, R0 to R99.
    std::ofstream(bench.scratch.path + "/purchases.xml") << file << "</Purchases>";
    countAllocations(state, [&bench] {
        // Each pass after the first reads the file as the previous pass left it.
        bench.manager->loadPurchases();
        bench.manager->update(JTime::fromMilliseconds(16));
        bench.manager->savePurchases();
    });
}
BENCHMARK(BM_InAppStatusPassAndSave);

void BM_InAppLocalPrice(benchmark::State& state)
{
    benchApp();
    PriceFormat format = parsePriceFormat("$4.99");
    // One call ahead of the count builds the cached table, which would otherwise show up as
    // allocations of the first iteration.
    formatLocalPrice(format, 995);
    countAllocations(state, [&format] { benchmark::DoNotOptimize(formatLocalPrice(format, 995)); });
}
BENCHMARK(BM_InAppLocalPrice);

void BM_InAppWidgetRefresh(benchmark::State& state)
{
    // Called for its effect: the application and its goods must exist before the widget is made.
    benchApp();
    InAppWidget widget;
    widget.setName("inapp3");
    for (const char* name : {"price", "old_price", "manna", "text_star"}) {
        auto* label = new Label(name);
        // The widget is on the stack and the labels are on the heap, so ownership is passed to the
        // parent.
        label->setOwnedByParent(true);
        widget.addChild(label, 0, false);
    }
    countAllocations(state, [&widget] { widget.refresh(); });
}
BENCHMARK(BM_InAppWidgetRefresh);

} // namespace
