#pragma once

#include <atomic>
#include <thread>

class Application;

// The set-up thread: runs Application::setup once and reports completion.
class ZOAppThread {
public:
    explicit ZOAppThread(Application* app) : app_(app) {}
    ~ZOAppThread();
    ZOAppThread(const ZOAppThread&) = delete;
    ZOAppThread& operator=(const ZOAppThread&) = delete;

    void start();
    // The thread body.
    void runSetup();
    bool isComplete() const { return complete_.load(); }
    // Waits for the thread to end.
    void join();

private:
    Application* app_;
    std::atomic<bool> complete_{false};
    std::thread thread_;
};
