/*
 * Lets one thread request products over and over while the main thread buys, to show that the two
 * do not disturb each other. The set-up thread shares the device, the item list and its lock with
 * the main thread, which buys and pumps its queue. Atomic counters tell when enough purchases and
 * completions have come in.
 */
#include "platform/ios/iOSDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "core/JMutex.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/MainThreadQueue.h"
#include "support/HttpTestServer.h"
#include "support/MainThreadPump.h"
#include "support/TempDir.h"

namespace {

// Lives outside the test because the callback is a plain function and cannot capture a local.
std::atomic<int> threadedStoreAnswers{0};

void threadedStoreCallback(const std::string&, const std::string&, bool, const std::string&)
{
    threadedStoreAnswers.fetch_add(1);
}

} // namespace

// A products request from the set-up thread while the main thread buys: the
// caller's list is replaced under its lock and the product map on the main
// thread, never from another thread.
TEST(iOSDeviceStoreThreadedTest, ProductsRequestOnAnotherThreadWhileTheMainThreadBuys)
{
    HttpTestServer server("services_stub.py");
    ASSERT_TRUE(server.running());
    MainThreadQueue::instance().bindToCurrentThread();
    BundleInfo::setMain(std::make_shared<const BundleInfo>(BundleInfo::fromText(
        "<plist version=\"1.0\"><dict><key>VTGameShortID</key><string>zo</string>"
        "<key>VTGameType</key><string>free</string><key>VTPlatform</key><string>UNIVERSAL</string>"
        "</dict></plist>")));
    server.post("/control", R"({"catalog": {"zo_free_universal_gems": {"price": "1", "title": "G"}}})");
    ::setenv("ZEMBLE_ORIN_STORE_URL", server.url("/store").c_str(), 1);
    TempDir documents;
    {
        iOSDevice device(documents.path());
        std::vector<Device::InAppItem> items{{"gems", "", ""}};
        JMutex lock;
        std::atomic<int> completions{0};
        std::thread setup([&] {
            for (int i = 0; i < 20; ++i) {
                device.requestProducts(&items, &lock, [&completions] { completions.fetch_add(1); });
                // The list may be replaced at any moment by an answer, so even its size is read
                // under the lock.
                lock.lock();
                size_t seen = items.size();
                lock.unlock();
                EXPECT_LE(seen, 1u);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        int bought = 0;
        ASSERT_TRUE(pumpMainThreadUntil([&] {
            // Until the first products have arrived buy() returns false. Only accepted purchases
            // are counted, so the number of answers to expect is known.
            if (device.buy("gems", threadedStoreCallback))
                ++bought;
            return bought >= 5 && completions.load() >= 1;
        }));
        // The thread uses locals of this scope by reference and must end before they do.
        setup.join();
        ASSERT_TRUE(pumpMainThreadUntil([&] { return threadedStoreAnswers.load() >= bought; }));
    }
    ::unsetenv("ZEMBLE_ORIN_STORE_URL");
    BundleInfo::setMain(nullptr);
}
