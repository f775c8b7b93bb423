#pragma once

#include <cstdint>
#include <memory>

class CocoaDownloadManager;
struct HostHttpRequest;
struct HttpTransferEvent;

// The delegate of every download connection and the observer of reachability
// changes: hands connection events to the manager and runs its queue when the
// network changes. Main thread.
class DownloadConnectionDelegate {
public:
    // Observes reachability, then runs the manager's queue once.
    explicit DownloadConnectionDelegate(CocoaDownloadManager* manager);
    ~DownloadConnectionDelegate();
    DownloadConnectionDelegate(const DownloadConnectionDelegate&) = delete;
    DownloadConnectionDelegate& operator=(const DownloadConnectionDelegate&) = delete;

    void reachabilityChanged();
    void updateInterfaceReachability();

    // Starts a connection whose events reach the manager; 0 when none could start.
    uint64_t startConnection(const HostHttpRequest& request);
    void cancelConnection(uint64_t connection);

private:
    void handleEvent(const HttpTransferEvent& event);

    CocoaDownloadManager* main;
    int internetReachability = 0;  // the observer id
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
