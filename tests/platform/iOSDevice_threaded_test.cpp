#include "platform/ios/iOSDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/TempDir.h"

TEST(iOSDeviceThreadedTest, IdentifiersAreMadeOnceForTwoThreads)
{
    for (int round = 0; round < 20; ++round) {
        TempDir documents;
        iOSDevice device(documents.path());
        std::string udid[2], query[2];
        std::atomic<int> ready{0};
        auto ask = [&](int i) {
            ready.fetch_add(1);
            while (ready.load() < 2) {
            }
            udid[i] = device.getUDID();
            query[i] = device.getDeviceIdsQuery();
        };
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
    const std::string one(20000, '1'), two(30000, '2');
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
