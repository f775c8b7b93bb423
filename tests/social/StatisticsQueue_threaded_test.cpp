// Events queued from a second thread while the main thread runs frames,
// answers and writes the queue: no race, no lost or doubled form, and the
// file never goes back to an older queue.
#include "resources/HttpForm.h"
#include "resources/ofxHttpResponse.h"
#include "social/StatisticsManager.h"
#include "support/MemoryDevice.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>

namespace {

class LockedMemoryDevice : public MemoryDevice {
public:
    bool readFile(const std::string& path, std::string& out) override
    {
        std::lock_guard<std::mutex> guard(lock);
        return MemoryDevice::readFile(path, out);
    }
    bool writeFile(const std::string& path, const std::string& data) override
    {
        std::lock_guard<std::mutex> guard(lock);
        ++writes;
        return MemoryDevice::writeFile(path, data);
    }
    std::mutex lock;
    int writes = 0;
};

size_t formsIn(const std::string& text)
{
    size_t count = 0;
    for (size_t at = text.find("<Form "); at != std::string::npos; at = text.find("<Form ", at + 1))
        ++count;
    return count;
}

TEST(StatisticsQueueThreads, EventsFromAnotherThreadWhileFramesRun)
{
    auto* device = new LockedMemoryDevice;
    Device::setInstance(device);
    int sent = 0;
    {
        StatisticsManager queue("/docs/statistics.xml", [&sent](const HttpForm&) {
            ++sent;
            return true;
        });
        constexpr int kEvents = 60;
        std::thread producer([&queue] {
            for (int i = 0; i < kEvents; ++i)
                queue.sendEvent("STAT_T" + std::to_string(i), "x");
        });
        int answered = 0;
        // Frames run until every event is answered: the producer may hold the
        // queue (writing its file) for many frames, which then send nothing.
        for (long frame = 0; frame < 20000000L && answered < kEvents; ++frame) {
            queue.update(JTime::fromMilliseconds(400));
            if (queue.isInFlight()) {
                ofxHttpResponse response;
                response.status = 200;
                queue.newResponse(response);
                ++answered;
            } else {
                std::this_thread::yield();
            }
        }
        producer.join();
        EXPECT_EQ(answered, kEvents);
        EXPECT_EQ(sent, kEvents);
        EXPECT_EQ(queue.queuedCount(), 0u);
        queue.save();
        std::string text;
        ASSERT_TRUE(device->readFile("/docs/statistics.xml", text));
        EXPECT_EQ(formsIn(text), 0u) << "the last write holds the newest queue";
    }
    Device::setInstance(nullptr);
}

} // namespace
