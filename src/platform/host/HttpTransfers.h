#pragma once

#include "platform/host/HostHttp.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// One event of a non-blocking connection, delivered on the main thread.
struct HttpTransferEvent {
    enum class Kind { Header, Data, Finish, Failure };
    Kind kind = Kind::Finish;
    uint64_t id = 0;            // the connection
    // Header: the final reply's status line and the headers the callers read.
    int status = 0;
    std::string url;            // the URL of the reply, after redirects
    std::string contentType;
    std::string contentLength;  // the header values as sent, empty when absent
    std::string contentRange;
    // Data: the next bytes of the body.
    std::string data;
    // Failure: curl's error text (may be empty), the refused address
    // (HostCurl::requestRefusal; nothing was sent) or redirect, or "reply too
    // large" past the request's reply limit (the Data already delivered, never
    // more than the limit, is then to be dropped).
    std::string error;
};

using HttpTransferHandler = std::function<void(const HttpTransferEvent&)>;

// The non-blocking connections of the process. One worker thread runs a libcurl
// multi handle for all of them; start and cancel requests reach it through a
// locked command list and a wake-up. Each connection's events are posted to the
// main thread in order: at most one Header per reply that is not a followed
// redirect, Data, then exactly one Finish or Failure. A connection's handler is
// never called after its cancel.
class HttpTransfers {
public:
    HttpTransfers();
    ~HttpTransfers();  // stops as a last resort
    HttpTransfers(const HttpTransfers&) = delete;
    HttpTransfers& operator=(const HttpTransfers&) = delete;

    // The process-wide instance.
    static HttpTransfers& instance();

    // Starts a connection. Returns its id (never 0), or 0 once stopped.
    uint64_t start(const HostHttpRequest& request, HttpTransferHandler handler);
    // Cancels a connection: its handler is not called again. Unknown ids are ignored.
    void cancel(uint64_t id);
    // The worker reads the network interfaces once a second from now on.
    void startReachabilityPolling();
    // Aborts every connection and joins the worker. Further starts return 0.
    void stop();

    // The number of connections the worker still runs (for tests).
    size_t activeCount() const { return active_.load(); }

private:
    struct Connection;
    struct Registry;
    struct Transfer;
    struct Command {
        uint64_t id = 0;
        bool cancel = false;
        HostHttpRequest request;
        std::shared_ptr<Connection> connection;
    };

    void ensureWorker();  // with mutex_ held
    void wake();
    void run();
    void post(Transfer& transfer, HttpTransferEvent event, bool last);
    static size_t onHeader(char* data, size_t size, size_t count, void* user);
    static size_t onData(char* data, size_t size, size_t count, void* user);

    std::mutex stopMutex_;  // one stop at a time
    std::mutex mutex_;      // guards everything below up to the worker
    std::deque<Command> commands_;
    bool stopped_ = false;
    bool pollReachability_ = false;
    uint64_t nextId_ = 1;
    void* multi_ = nullptr;  // the libcurl multi handle, created with the worker
    std::thread worker_;
    std::shared_ptr<Registry> registry_;  // connections whose last event is not yet delivered

    std::atomic<bool> stopping_{false};
    std::atomic<size_t> active_{0};
};
