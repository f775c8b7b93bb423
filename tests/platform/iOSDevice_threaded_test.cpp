/*
 * Checks three promises of the device when several threads use it: identifiers are made once, a
 * reader gets a whole file, and a failed write is reported after the file lock is released. Each
 * test forces the overlap it needs, with a start barrier, a writer that runs alongside the reads,
 * or a probe thread started from an event listener.
 */
#include "platform/ios/iOSDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "core/Event.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "platform/host/HostFiles.h"
#include "support/OtherThread.h"
#include "support/TempDir.h"

TEST(iOSDeviceThreadedTest, IdentifiersAreMadeOnceForTwoThreads)
{
    // A new folder each round means there are no stored identifiers, so both threads have to ask
    // for ones that do not exist yet. Repeating this gives a rare overlap more chances.
    for (int round = 0; round < 20; ++round) {
        TempDir documents;
        iOSDevice device(documents.path());
        std::string udid[2], query[2];
        std::atomic<int> ready{0};
        auto ask = [&](int i) {
            ready.fetch_add(1);
            // Both threads spin until the other has arrived, so that their first calls fall as
            // close together as possible.
            while (ready.load() < 2) {
            }
            udid[i] = device.getUDID();
            query[i] = device.getDeviceIdsQuery();
        };
        // Each thread writes its own array slot and the slots are read after both joins, so they
        // need no lock.
        std::thread a(ask, 0), b(ask, 1);
        a.join();
        b.join();
        ASSERT_FALSE(udid[0].empty());
        EXPECT_EQ(udid[0], udid[1]);
        EXPECT_EQ(query[0], query[1]);
        // A second device over the folder finds the same identifiers in the settings file.
        iOSDevice again(documents.path());
        EXPECT_EQ(again.getDeviceIdsQuery(), query[0]);
    }
}

TEST(iOSDeviceThreadedTest, ReadsNeverSeeAHalfWrittenFile)
{
    TempDir documents, dir;
    iOSDevice device(documents.path());
    const std::string path = dir.file("save.xml");
    // The texts differ in both length and character, so a cut or mixed file would equal neither.
    const std::string one(20000, '1'), two(30000, '2');
    // The file must exist before the loop, where each read is required to succeed.
    ASSERT_TRUE(device.writeFile(path, one));
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 100; ++i)
            device.writeFile(path, i % 2 ? one : two);
        done = true;
    });
    int reads = 0;
    while (!done.load()) {
        std::string content;
        ASSERT_TRUE(device.readFile(path, content));
        ASSERT_TRUE(content == one || content == two) << content.size();
        ++reads;
    }
    writer.join();
    EXPECT_GT(reads, 0);
}

// The statistics events of a failed settings write reach their listeners with
// the file lock released: the statistics queue writes its own file through the
// device from its listener (another thread's read waits for no one).
TEST(iOSDeviceThreadedTest, SettingsWriteReportsWithTheFileLockReleased)
{
    class Listener : public EventListener {
    public:
        Listener(iOSDevice& device, std::string other) : device_(device), other_(std::move(other))
        {
            subscribe(kEventCommonSendStatCstring);
        }
        bool onEvent(const Event& event) override
        {
            names.push_back(event.sender.text() != nullptr ? event.sender.text() : "");
            // The read runs on another thread because that is where a held file lock would be
            // felt: the probe would then wait and miss its 2 s, and false would be stored.
            probes.push_back(std::make_unique<OtherThread>([this] {
                std::string text;
                device_.readFile(other_, text);
            }));
            lockFree.push_back(probes.back()->finishedWithin(std::chrono::milliseconds(2000)));
            return false;
        }
        std::vector<std::string> names;
        std::vector<bool> lockFree;
        std::vector<std::unique_ptr<OtherThread>> probes;

    private:
        iOSDevice& device_;
        std::string other_;
    };

    TempDir documents, dir;
    iOSDevice device(documents.path());
    const std::string path = dir.write("config.txt", "a 1\n");
    const std::string other = dir.write("statistics.xml", "<Queue/>");
    HostFiles::failWritesTo(path);
    // Subscribed before the write, as the event is sent while writeFile is still running.
    Listener listener(device, other);
    EXPECT_FALSE(device.writeFile(path, "a 1\nb 2\n"));
    HostFiles::clearFailingWrites();
    listener.probes.clear();
    // Comparing whole vectors also checks the count: one failed write gives exactly one event.
    ASSERT_EQ(listener.names, std::vector<std::string>{"ios_stat_config_fail_3"});
    EXPECT_EQ(listener.lockFree, std::vector<bool>{true});
}
