#include "core/WriteRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A store whose writers touch its own data, made and taken apart while another
// thread walks the registry: a writer called after the store is gone would
// touch freed memory.
class CountingStore {
public:
    CountingStore()
    {
        registration_ = WriteRegistry::add("counting", {[this](bool) { ++data_->again; }, [this] { ++data_->all; }});
    }
    ~CountingStore()
    {
        registration_.reset();
        data_.reset();
    }

private:
    struct Data {
        int again = 0;
        int all = 0;
    };
    std::unique_ptr<Data> data_ = std::make_unique<Data>();
    WriteRegistry::Registration registration_;
};

} // namespace

TEST(WriteRegistryThreads, StoresComeAndGoWhileAnotherThreadWalks)
{
    std::atomic<bool> done{false};
    std::atomic<int> walks{0};
    std::thread walker([&] {
        while (!done.load()) {
            WriteRegistry::folderRemade();
            WriteRegistry::writeUnsaved(false);
            WriteRegistry::writeUnsaved(true);
            ++walks;
        }
    });
    for (int round = 0; round < 300; ++round) {
        std::vector<std::unique_ptr<CountingStore>> stores;
        for (int i = 0; i < 4; ++i)
            stores.push_back(std::make_unique<CountingStore>());
        if (round % 50 == 0)
            while (walks.load() < round / 50 + 1)
                std::this_thread::yield();
    }
    done = true;
    walker.join();
    EXPECT_GT(walks.load(), 0);
}
