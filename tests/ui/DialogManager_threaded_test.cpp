// Requests queued from another thread while the main thread runs the queue:
// no race, and every request is shown and closed once, in order.
#include "ui/Dialog.h"
#include "ui/DialogDelegate.h"
#include "ui/DialogManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

class Host : public DialogManager::Host {
public:
    bool hasCurrentScreen() const override { return true; }
    bool canShowDialogs() const override { return true; }
};

// Main thread only: the manager calls delegates from its update.
class Recorder : public DialogDelegate {
public:
    void dialogWillShow(Dialog*, uint64_t tag) override { shown.push_back(tag); }
    void dialogDidClose(Dialog*, uint64_t tag) override { closed.push_back(tag); }
    std::vector<uint64_t> shown;
    std::vector<uint64_t> closed;
};

TEST(DialogManagerThreadedTest, RequestsFromAnotherThreadAreShownInOrder)
{
    const uint64_t kCount = 1000;
    Host host;
    Recorder recorder;
    DialogManager manager;
    manager.setHost(&host);
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (uint64_t tag = 1; tag <= kCount; ++tag)
            manager.enqueue(nullptr, nullptr, &recorder, tag);
        done.store(true);
    });
    // The loop ends when every request is closed. It does not count frames
    // while the producer may still be starved of time: once the producer is
    // done, a bounded number of frames must be enough for the rest; a generous
    // clock bound stops a lost request from hanging the test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    size_t framesAfterDone = 0;
    while (recorder.closed.size() < kCount && framesAfterDone < 20 * kCount &&
           std::chrono::steady_clock::now() < giveUp) {
        const bool producerDone = done.load();
        manager.update(JTime::fromMilliseconds(20));
        // A shown request is dismissed at once; one without a dialog matches null.
        if (manager.getState() == DialogManager::kSettled && recorder.shown.size() > recorder.closed.size())
            manager.onDialogDismissed(nullptr);
        (void)manager.isEmpty();
        (void)manager.getQueuedCount();
        if (producerDone)
            ++framesAfterDone;
        else
            std::this_thread::yield();
    }
    producer.join();
    ASSERT_TRUE(done.load());
    ASSERT_EQ(recorder.shown.size(), kCount);
    ASSERT_EQ(recorder.closed.size(), kCount);
    for (uint64_t i = 0; i < kCount; ++i) {
        ASSERT_EQ(recorder.shown[i], i + 1);
        ASSERT_EQ(recorder.closed[i], i + 1);
    }
}

} // namespace
