// Configuration store, conditions, factory and enciphered values.
#include "core/ConditionParser.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Factory.h"
#include "core/SecretKey.h"
#include "ui/WidgetXmlSymbolResolver.h"

#include "../../tests/support/ConfigCipher.h"
#include "../../tests/support/NullDevice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A device for the benchmarks, answering like a free tablet edition.
struct BenchDevice {
    // The device is made with new and never deleted here, because setInstance takes it over. The
    // fields are filled in first, so nothing can see a half-described device.
    BenchDevice()
    {
        auto* device = new NullDevice;
        device->gameType = Device::GAME_TYPE_FREE;
        device->deviceType = Device::DEVICE_TYPE_TABLET;
        device->version = "1.0";
        Device::setInstance(device);
    }
};

void installBenchDevice()
{
    // A function-local static runs the constructor on the first call only, so later benchmarks
    // reuse the installed device instead of replacing it.
    static BenchDevice device;
}

std::unique_ptr<Config> benchConfigWithDefaults()
{
    // The device goes in before the Config is built, so code below that asks for the device
    // instance finds this one.
    installBenchDevice();
    auto config = std::make_unique<Config>();
    config->setDefaults();
    return config;
}

void BM_ConfigGetStringUserHit(benchmark::State& state)
{
    auto config = benchConfigWithDefaults();
    // Setting the key once, before the loop, keeps the cost of the write out of the measured
    // lookup.
    config->setString("initgame_params_mana", "1234");
    for (auto _ : state)
        benchmark::DoNotOptimize(config->getString("initgame_params_mana"));
}
BENCHMARK(BM_ConfigGetStringUserHit);

void BM_ConfigGetStringDefaultHit(benchmark::State& state)
{
    // This benchmark sets no value of its own, so an answer can only come from what setDefaults
    // put in.
    auto config = benchConfigWithDefaults();
    for (auto _ : state)
        benchmark::DoNotOptimize(config->getString("price_shop_hint2"));
}
BENCHMARK(BM_ConfigGetStringDefaultHit);

void BM_ConfigGetStringMiss(benchmark::State& state)
{
    auto config = benchConfigWithDefaults();
    for (auto _ : state)
        benchmark::DoNotOptimize(config->getString("no_such_key_anywhere"));
}
BENCHMARK(BM_ConfigGetStringMiss);

void BM_ConfigSave(benchmark::State& state)
{
    auto config = benchConfigWithDefaults();
    // The multiplier varies the length of the values: user_value_1 holds "value number 7919" and
    // user_value_2 "value number 15838".
    for (int i = 0; i < 300; ++i)
        config->setString("user_value_" + std::to_string(i), "value number " + std::to_string(i * 7919));
    std::string path = (std::filesystem::temp_directory_path() / "zemble-config-bench.txt").string();
    // The lambda captures the path by value, so the provider does not depend on the local string.
    // It points the save at a scratch file in the temporary folder.
    config->setUserFileProvider([path](Device*) { return path; });
    for (auto _ : state)
        benchmark::DoNotOptimize(config->save());
    std::filesystem::remove(path);
}
BENCHMARK(BM_ConfigSave)->Unit(benchmark::kMillisecond);

void BM_ConditionAdBanners(benchmark::State& state)
{
    auto config = benchConfigWithDefaults();
    // The condition text is fetched once, so the loop times the parser and not the configuration
    // lookup. The resolver is shared too, while a parser is built for each pass.
    std::string condition = config->getString(cfgkey::ad_banners_versions);
    WidgetXmlSymbolResolver resolver;
    for (auto _ : state) {
        ConditionParser parser(&resolver);
        benchmark::DoNotOptimize(parser.evaluate(condition));
    }
}
BENCHMARK(BM_ConditionAdBanners)->Unit(benchmark::kMicrosecond);

class BenchFactoryObject : public im::FactoryObject {};

void BM_FactoryCreate(benchmark::State& state)
{
    // The library may call this function several times while it settles the iteration count.
    // Registering again just stores the same creator under the same 260 names.
    for (int i = 0; i < 260; ++i)
        im::Factory::creatorSlot("BenchClass" + std::to_string(i)) = &im::Factory::createInstance<BenchFactoryObject>;
    for (auto _ : state) {
        // The name is in lower case although the class was registered as BenchClass137, so this
        // lookup relies on the factory ignoring case. The unique_ptr deletes the object in each
        // pass, which is part of the time.
        std::unique_ptr<BenchFactoryObject> made(im::Factory::create<BenchFactoryObject>("benchclass137"));
        benchmark::DoNotOptimize(made.get());
    }
}
BENCHMARK(BM_FactoryCreate);

// A 216-character value: Base64 of 160 enciphered bytes.
std::string benchEncipheredValue()
{
    // Base64 writes 4 characters for each group of 3 bytes begun, so 160 bytes make 54 groups and
    // 216 characters.
    return encipherConfigValue(std::string(150, 'x'), SecretKey::value());
}

void BM_ConfigGetEncryptedString(benchmark::State& state)
{
    auto config = benchConfigWithDefaults();
    // The value is enciphered and stored once, so the loop pays for reading it and not for the
    // enciphering.
    config->setString("cloud_value", benchEncipheredValue());
    for (auto _ : state)
        benchmark::DoNotOptimize(config->getEncryptedString("cloud_value"));
}
BENCHMARK(BM_ConfigGetEncryptedString)->Unit(benchmark::kMicrosecond);

} // namespace
