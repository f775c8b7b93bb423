#include "core/Config.h"
#include "support/NullDevice.h"
#include "support/OtherThread.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The set-up thread writes while the main thread reads and saves.
TEST(ConfigThreads, WritersAndReadersShareTheStore)
{
    TempDir dir;
    auto* device = new NullDevice;
    Device::setInstance(device);
    Config config;
    config.setDefaultString("shop_bonus_0", "default");
    std::string path = dir.file("config.txt");
    config.setUserFileProvider([path](Device*) { return path; });

    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            std::string key = "shop_bonus_" + std::to_string(i % 17);
            config.setString(key, std::to_string(i));
            if (i % 3 == 0)
                config.erase(key);
        }
        done = true;
    });
    size_t seen = 0;
    while (!done) {
        seen += config.hasKey("shop_bonus_3") ? 1 : 0;
        std::vector<std::string> keys;
        config.getKeys(keys, "bonus", false);
        config.getNumberedKeys(keys, "shop_bonus_");
        config.saveIfDirty();
    }
    writer.join();
    config.saveIfDirty();
    Config reread;
    reread.setUserFileProvider([path](Device*) { return path; });
    reread.load();
    EXPECT_EQ(reread.serialize(), config.serialize());
    (void)seen;
    Device::setInstance(nullptr);
}

// The device reports a failed settings write to listeners that read settings:
// the store writes with its lock released, so another thread's read (or one
// the report makes) waits for no one.
TEST(ConfigThreads, TheFileIsWrittenWithTheLockReleased)
{
    class ReportingDevice : public NullDevice {
    public:
        bool writeFile(const std::string& path, const std::string& data) override
        {
            if (report)
                report();
            return NullDevice::writeFile(path, data);
        }
        std::function<void()> report;
    };
    TempDir dir;
    auto* device = new ReportingDevice;
    Device::setInstance(device);
    Config config;
    std::string path = dir.file("config.txt");
    config.setUserFileProvider([path](Device*) { return path; });
    config.setString("initgame_params_mana", "1050");
    std::vector<bool> lockFree;
    // With the lock held the reader finishes only after the write: it is
    // joined after save returns.
    std::unique_ptr<OtherThread> late;
    device->report = [&] {
        late = std::make_unique<OtherThread>([&] { config.getUInt("initgame_params_mana"); });
        lockFree.push_back(late->finishedWithin(std::chrono::milliseconds(2000)));
    };
    EXPECT_TRUE(config.save());
    late.reset();
    EXPECT_EQ(lockFree, std::vector<bool>{true});
    Device::setInstance(nullptr);
}
