#pragma once

#include <atomic>
#include <thread>

class Application;

// The set-up thread: runs Application::setup once and reports completion. The
// flag's store releases and its load acquires, so whoever reads it set sees
// every write set-up made.
class ZOAppThread {
public:
    explicit ZOAppThread(Application* app) : app_(app) {}
    ~ZOAppThread();
    ZOAppThread(const ZOAppThread&) = delete;
    ZOAppThread& operator=(const ZOAppThread&) = delete;

    void start();
    // The thread body.
    void runSetup();
    bool isComplete() const { return complete_.load(std::memory_order_acquire); }
    // Waits for the thread to end.
    void join();
    // The running thread's id (none before start and after join).
    std::thread::id id() const { return thread_.get_id(); }

private:
    Application* app_;
    std::atomic<bool> complete_{false};
    std::thread thread_;
};
