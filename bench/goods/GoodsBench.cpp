// The goods: an amount read (two configuration reads), the per-frame update
// over the sample goods, a weighted pack draw among 200 packs, and loading the
// sample "shop" folder.
#include "../../tests/support/NullDevice.cpp"
#include "support/BuildPaths.h"

#include "application/Application.h"
#include "core/Config.h"
#include "math/ofMath.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"

#include "../../tests/support/NullDevice.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// An application over the sample bundle with its default configuration (no
// user file is read or written) and the sample goods loaded.
struct GoodsBenchApp {
    GoodsBenchApp()
    {
        auto* device = new NullDevice;
        device->gameType = Device::GAME_TYPE_FREE;
        Device::setInstance(device);
        app = std::make_unique<Application>();
        app->setDataRoot(BuildPaths::sourceDir() + "/bundle");
        Application::setInstance(app.get());
        app->createConfig();
        app->getCommodityManager()->loadFolder(app->getDataPath("shop"));
    }
    std::unique_ptr<Application> app;
};

GoodsBenchApp& benchApp()
{
    static GoodsBenchApp* shared = new GoodsBenchApp;
    return *shared;
}

void BM_GoodsGetAmount(benchmark::State& state)
{
    Commodity* mana = benchApp().app->getCommodity("mana");
    for (auto _ : state)
        benchmark::DoNotOptimize(mana->getAmount());
}
BENCHMARK(BM_GoodsGetAmount);

void BM_GoodsUpdateFrame(benchmark::State& state)
{
    CommodityManager* registry = benchApp().app->getCommodityManager();
    for (auto _ : state)
        registry->update(JTime::fromMilliseconds(16));
    state.counters["goods"] = static_cast<double>(registry->getGoods().size());
}
BENCHMARK(BM_GoodsUpdateFrame);

void BM_GoodsPickAmong200Packs(benchmark::State& state)
{
    benchApp();
    CommodityManager registry;
    for (int i = 0; i < 200; ++i)
        registry.addBonusPackFromJson("{ \"name\": \"pack" + std::to_string(i) + "\", \"day\": 5, \"chance\": " +
                                      std::to_string(1 + i % 7) + ", \"items\": [ { \"name\": \"mana\", \"amount\": 5 } ] }");
    ofSeedRandom(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(registry.pickRandomBonusPack(5, false));
}
BENCHMARK(BM_GoodsPickAmong200Packs);

void BM_GoodsLoadSampleShopFolder(benchmark::State& state)
{
    std::string folder = benchApp().app->getDataPath("shop");
    for (auto _ : state) {
        CommodityManager registry;
        registry.loadFolder(folder);
        benchmark::DoNotOptimize(registry.getGoods().size());
    }
}
BENCHMARK(BM_GoodsLoadSampleShopFolder);

} // namespace
