// The cloud save's costs: building the player's entity from 50 saves of 20 KB
// (listing, archive, Base64, chunks, Atom entry: paid on the main thread
// behind the wait screen), reading back an entity at the service's 1 MiB
// limit, and the save converters over a game converted already (paid at every
// start).
#include <benchmark/benchmark.h>

#include "../ScratchFolder.h"
#include "../TwentyKilobyteSave.h"

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "application/Application.h"
#include "core/Config.h"
#include "core/Device.h"
#include "model/GameFlow.h"
#include "online/CloudEntity.h"
#include "online/TableRequests.h"
#include "platform/host/HostFiles.h"
#include "support/BuildPaths.h"
#include "support/NullDevice.h"

namespace {

void BM_PlayerEntityFrom50Saves(benchmark::State& state)
{
    ScratchFolder folder;
    Application application;
    application.setDocumentsRoot(folder.path);
    for (int i = 0; i < 50; ++i)
        HostFiles::writeAtomic(application.getDocumentsPath("save_" + std::to_string(i) + ".xml"),
                               twentyKilobyteSave(i));
    // Files of this device alone and text files are listed but not taken.
    HostFiles::writeAtomic(application.getDocumentsPath("statistics.xml"), twentyKilobyteSave(99));
    HostFiles::writeAtomic(application.getDocumentsPath("config.txt"), "options_sound 1\n");

    size_t entityBytes = 0;
    for (auto _ : state) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path))
            if (entry.is_regular_file())
                names.push_back(entry.path().filename().string());
        size_t count = 0;
        std::unique_ptr<unsigned char[]> bytes =
            application.zipSaveFiles(&count, CloudEntity::takenNames(names, false), false);
        const std::string archive(reinterpret_cast<const char*>(bytes.get()), count);
        const std::string properties = CloudEntity::playerProperties(
            "0", "100200300", "2.0", ProgressCounts(120, 3, 1), CloudEntity::encodeArchive(archive), "bench");
        const std::string entry = makeAtomEntry(
            "zo.table.cloud.example", CloudEntity::resourceAddress("ZembleOrinFacebookSaves", "0", "100200300"),
            properties);
        entityBytes = entry.size();
        benchmark::DoNotOptimize(entry.data());
    }
    state.SetLabel("50 saves of 20 KB, entity " + std::to_string(entityBytes / 1024) + " KB");
}
BENCHMARK(BM_PlayerEntityFrom50Saves)->Unit(benchmark::kMillisecond);

void BM_ParseEntityOf1MiB(benchmark::State& state)
{
    // Bytes that do not compress: the Base64 text fills the entity up to the
    // service's limit, cut into its chunks.
    std::mt19937 random(7);
    std::string archive(740 * 1024, '\0');
    for (char& c : archive)
        c = static_cast<char>(random() & 0xff);
    const std::string properties = CloudEntity::playerProperties(
        "0", "100200300", "2.0", ProgressCounts(120, 3, 1), CloudEntity::encodeArchive(archive), "bench");
    std::string body = makeAtomEntry("zo.table.cloud.example",
                                     CloudEntity::resourceAddress("ZembleOrinFacebookSaves", "0", "100200300"),
                                     properties);
    if (body.size() > CloudEntity::kMaxEntityBytes) {
        state.SkipWithError("the entity is over the limit");
        return;
    }
    for (auto _ : state) {
        CloudEntity::Reply reply = CloudEntity::parseReply(body);
        if (reply.saveText.empty())
            state.SkipWithError("no save in the entity");
        benchmark::DoNotOptimize(reply.saveText.data());
    }
    state.SetLabel("entity " + std::to_string(body.size() / 1024) + " KB");
}
BENCHMARK(BM_ParseEntityOf1MiB)->Unit(benchmark::kMillisecond);

void BM_ConvertersOnAConvertedGame(benchmark::State& state)
{
    // The device instance is owned, and deleted when replaced.
    auto* device = new NullDevice;
    device->gameId = "ZembleOrin";
    device->version = "2.0";
    Device::setInstance(device);
    ScratchFolder folder;
    HostFiles::writeAtomic(folder.path + "/config.txt", "max_episode 5\nepisode 3\nhas_games 1\n");
    auto start = [&folder] {
        auto application = std::make_unique<Application>();
        application->setDataRoot(BuildPaths::fixturesDir() + "/online/convert");
        application->setDocumentsRoot(folder.path);
        Application::setInstance(application.get());
        application->createConfig();
        application->getGameFlow()->load();
        return application;
    };
    {
        // The first start converts the old line's saves.
        std::unique_ptr<Application> first = start();
        first->convertSaves(false);
        first->getConfig()->save();
        Application::setInstance(nullptr);
    }
    std::unique_ptr<Application> application = start();
    for (auto _ : state)
        application->convertSaves(false);
    Application::setInstance(nullptr);
    application.reset();
    Device::setInstance(nullptr);
    state.SetLabel("fixture game, converted already");
}
BENCHMARK(BM_ConvertersOnAConvertedGame)->Unit(benchmark::kMicrosecond);

} // namespace
