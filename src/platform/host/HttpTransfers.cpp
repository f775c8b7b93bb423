/*
 * Runs HTTP transfers on one worker thread around a libcurl multi handle and reports their
 * progress through the main thread queue. start() and cancel() append commands under mutex_ and
 * wake the worker; run() takes them and drives curl, whose callbacks turn header lines and body
 * bytes into events for post(). The registry of live connections is shared with the queued
 * closures, so they do not depend on the object that posted them. stop() refuses new starts, joins
 * the worker and only then frees the multi handle.
 */
#include "platform/host/HttpTransfers.h"

#include "platform/host/HostCurl.h"
#include "platform/host/HostReachability.h"
#include "platform/host/MainThreadQueue.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <strings.h>

// What the main thread knows of a connection.
struct HttpTransfers::Connection {
    HttpTransferHandler handler;
    // Read when a queued event is about to run, so events posted before a cancel are dropped as
    // well.
    std::atomic<bool> cancelled{false};
};

// Kept by shared_ptr, since queued closures may outlive the HttpTransfers that posted them.
// start() locks this mutex while holding mutex_, so code that holds this one must not go on to
// lock mutex_.
struct HttpTransfers::Registry {
    std::mutex mutex;
    std::map<uint64_t, std::shared_ptr<Connection>> live;
};

// What the worker holds of a running connection.
struct HttpTransfers::Transfer {
    HttpTransfers* owner = nullptr;
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HostHttpRequest request;  // keeps the body alive while curl sends it
    std::shared_ptr<Connection> connection;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // The reply whose header lines are arriving.
    int status = 0;
    // Set by a non-empty Location header of the current reply.
    bool location = false;
    std::string contentType, contentLength, contentRange;
    size_t received = 0;  // body bytes taken
    std::string refusal;  // why the worker stopped the transfer, when it did

    ~Transfer()
    {
        // The handle goes first because it may still refer to the header list, the error buffer
        // and the request body. Freeing a null list does nothing, which covers a transfer refused
        // before curl was set up.
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {

constexpr auto kTransferReachabilityPeriod = std::chrono::seconds(1);
constexpr long kTransferBufferSize = 128 * 1024;

// Drops blanks at the front, and blanks and line ends at the back: " 12\r\n" gives "12", and a
// value of blanks alone gives an empty string.
std::string transferTrimHeaderValue(const char* begin, const char* end)
{
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (end > begin && (end[-1] == '\r' || end[-1] == '\n' || end[-1] == ' ' || end[-1] == '\t'))
        --end;
    return std::string(begin, end);
}

// A redirect status counts only together with a Location, so a 304, or a 302 without one, still
// reaches the handler as a reply.
bool transferIsFollowedRedirect(int status, bool location)
{
    return location && (status == 301 || status == 302 || status == 303 || status == 307 || status == 308);
}

} // namespace

HttpTransfers::HttpTransfers() : registry_(std::make_shared<Registry>())
{
}

HttpTransfers::~HttpTransfers()
{
    stop();
}

namespace {

// Lets the exit handler, which takes no arguments, reach the process-wide object. ensureWorker()
// compares against it so that other instances register no exit handler.
HttpTransfers* processTransfers = nullptr;

void stopProcessTransfersAtExit()
{
    processTransfers->stop();
}

} // namespace

HttpTransfers& HttpTransfers::instance()
{
    // Never destroyed; its worker is stopped at exit (see ensureWorker).
    static HttpTransfers* transfers = processTransfers = new HttpTransfers();
    return *transfers;
}

// The id, the registry entry and the command are made under one hold of mutex_, so a concurrent
// stop() either makes this return 0 or finds the entry to cancel. Ids count up from 1, which
// leaves 0 free to mean refused.
uint64_t HttpTransfers::start(const HostHttpRequest& request, HttpTransferHandler handler)
{
    auto connection = std::make_shared<Connection>();
    connection->handler = std::move(handler);
    uint64_t id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopped_)
            return 0;
        id = nextId_++;
        {
            std::lock_guard<std::mutex> registryLock(registry_->mutex);
            registry_->live[id] = connection;
        }
        Command command;
        command.id = id;
        command.request = request;
        command.connection = connection;
        commands_.push_back(std::move(command));
        ensureWorker();
    }
    // wake() locks mutex_ itself, so the lock above has to be released first.
    wake();
    return id;
}

// Flags the connection, which the events already queued check when they run, then tells the worker
// to drop the transfer. A connection leaves the registry just before its last event is handled, so
// a later cancel returns early.
void HttpTransfers::cancel(uint64_t id)
{
    {
        std::lock_guard<std::mutex> registryLock(registry_->mutex);
        auto found = registry_->live.find(id);
        if (found == registry_->live.end())
            return;
        found->second->cancelled = true;
        registry_->live.erase(found);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopped_)
            return;
        Command command;
        command.id = id;
        command.cancel = true;
        // If the start is still in the list, the worker takes both in one pass, in order, and
        // removes the transfer before curl performs it.
        commands_.push_back(std::move(command));
    }
    wake();
}

void HttpTransfers::startReachabilityPolling()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopped_ || pollReachability_)
            return;
        pollReachability_ = true;
        // Polling needs the worker even when no connection was ever started.
        ensureWorker();
    }
    wake();
}

// Can be called again: a later call finds the worker joined and multi_ null.
void HttpTransfers::stop()
{
    std::lock_guard<std::mutex> stopLock(stopMutex_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // From here on start() and startReachabilityPolling() return before ensureWorker(), so no
        // second worker can appear while this one is joined.
        stopped_ = true;
        commands_.clear();
    }
    // Set before the wake-up; otherwise the worker could check the flag too early and sleep on in
    // curl_multi_poll until its timeout.
    stopping_ = true;
    wake();
    if (worker_.joinable())
        worker_.join();
    void* multi;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        multi = multi_;
        multi_ = nullptr;
    }
    // Freed only after the join, because run() uses the handle until it returns.
    if (multi)
        curl_multi_cleanup(static_cast<CURLM*>(multi));
    std::lock_guard<std::mutex> registryLock(registry_->mutex);
    // A connection cut off here sees neither Finish nor Failure, even if its last event is already
    // waiting in the main thread queue.
    for (auto& [id, connection] : registry_->live)
        connection->cancelled = true;
    registry_->live.clear();
}

void HttpTransfers::ensureWorker()
{
    if (worker_.joinable())
        return;
    HostCurl::globalInit();
    if (this == processTransfers) {
        // Registered after libcurl (and its TLS library) set up their own exit
        // handlers, so the worker is gone before they run.
        static std::once_flag once;
        std::call_once(once, [] { std::atexit(stopProcessTransfersAtExit); });
    }
    // Made before the thread starts, because run() reads multi_ without the lock.
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { run(); });
}

void HttpTransfers::wake()
{
    void* multi;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        multi = multi_;
    }
    // Without a handle there is no worker to wake. curl_multi_wakeup is the multi call libcurl
    // allows from another thread while the handle is being polled.
    if (multi)
        curl_multi_wakeup(static_cast<CURLM*>(multi));
}

// Called on the worker. The closure holds the registry and the connection by shared_ptr and the
// event by value, so it does not need the Transfer, which run() may destroy right afterwards.
void HttpTransfers::post(Transfer& transfer, HttpTransferEvent event, bool last)
{
    event.id = transfer.id;
    MainThreadQueue::instance().post([registry = registry_, connection = transfer.connection, event = std::move(event), last] {
        if (connection->cancelled.load())
            return;
        // The entry goes before the handler runs, so a cancel() made from the last event finds
        // nothing. The lock ends with this block, which lets the handler call start() or cancel().
        if (last) {
            std::lock_guard<std::mutex> lock(registry->mutex);
            registry->live.erase(event.id);
        }
        connection->handler(event);
    });
}

// curl calls this for each header line, those of interim and redirect replies included. Returning
// anything but the line's length makes curl abort the transfer.
size_t HttpTransfers::onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    size_t length = size * count;
    const char* end = data + length;
    // A status line begins a new reply, so what the one before it left behind is cleared.
    // "HTTP/1.1 206 Partial Content" gives status 206, the number after the first space.
    if (length >= 5 && strncmp(data, "HTTP/", 5) == 0) {
        const char* space = static_cast<const char*>(memchr(data, ' ', length));
        transfer->status = space ? static_cast<int>(strtol(space + 1, nullptr, 10)) : 0;
        transfer->location = false;
        transfer->contentType.clear();
        transfer->contentLength.clear();
        transfer->contentRange.clear();
        return length;
    }
    if (length <= 2 && (data[0] == '\r' || data[0] == '\n')) {
        // The blank line that ends a reply's header.
        if (transfer->status >= 200 && !transferIsFollowedRedirect(transfer->status, transfer->location)) {
            HttpTransferEvent event;
            event.kind = HttpTransferEvent::Kind::Header;
            event.status = transfer->status;
            char* effective = nullptr;
            curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &effective);
            event.url = effective ? effective : transfer->request.url;
            event.contentType = transfer->contentType;
            event.contentLength = transfer->contentLength;
            event.contentRange = transfer->contentRange;
            transfer->owner->post(*transfer, std::move(event), false);
        }
        return length;
    }
    const char* colon = static_cast<const char*>(memchr(data, ':', length));
    if (!colon)
        return length;
    std::string name(static_cast<const char*>(data), colon);
    std::string value = transferTrimHeaderValue(colon + 1, end);
    if (strcasecmp(name.c_str(), "Content-Type") == 0)
        transfer->contentType = value;
    else if (strcasecmp(name.c_str(), "Content-Length") == 0)
        transfer->contentLength = value;
    else if (strcasecmp(name.c_str(), "Content-Range") == 0)
        transfer->contentRange = value;
    else if (strcasecmp(name.c_str(), "Location") == 0) {
        transfer->location = !value.empty();
        // The target is judged before curl requests it, against the original URL and the one that
        // answered. A refusal is kept for the Failure event, and the 0 returned aborts the
        // transfer.
        if (transfer->location && transfer->status >= 300 && transfer->status <= 399) {
            char* current = nullptr;
            curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &current);
            transfer->refusal = HostCurl::redirectRefusal(transfer->request.url,
                                                          current ? current : transfer->request.url, value);
            if (!transfer->refusal.empty())
                return 0;
        }
    }
    return length;
}

size_t HttpTransfers::onData(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    size_t length = size * count;
    // The min keeps the unsigned subtraction from wrapping. With a limit of 100 and 90 received, a
    // block of 10 passes, while one of 11 is refused whole and none of it is delivered.
    if (length > transfer->request.replyLimit - std::min(transfer->received, transfer->request.replyLimit)) {
        transfer->refusal = HostCurl::kReplyTooLarge;
        return 0;
    }
    transfer->received += length;
    if (length > 0) {
        HttpTransferEvent event;
        event.kind = HttpTransferEvent::Kind::Data;
        event.data.assign(data, length);
        transfer->owner->post(*transfer, std::move(event), false);
    }
    return length;
}

// One pass takes the queued commands, adds or removes transfers, lets curl work, reports the
// finished ones and then sleeps until a socket is ready, a wake-up comes or the timeout ends.
void HttpTransfers::run()
{
    auto* multi = static_cast<CURLM*>(multi_);
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers;
    auto nextPoll = std::chrono::steady_clock::now();

    // Takes the easy handle out of the multi handle before the Transfer's destructor cleans it up,
    // the order libcurl asks for. A cancel that crosses the transfer's own end finds no entry and
    // is ignored.
    auto remove = [&](uint64_t id) {
        auto found = transfers.find(id);
        if (found == transfers.end())
            return;
        curl_multi_remove_handle(multi, found->second->easy);
        transfers.erase(found);
    };

    while (!stopping_.load()) {
        std::deque<Command> commands;
        bool pollReachability;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Swapped out so that the commands are worked through without holding mutex_, which
            // start() and cancel() need.
            commands.swap(commands_);
            pollReachability = pollReachability_;
        }
        for (Command& command : commands) {
            if (command.cancel) {
                remove(command.id);
                continue;
            }
            auto transfer = std::make_unique<Transfer>();
            transfer->owner = this;
            transfer->id = command.id;
            transfer->request = std::move(command.request);
            transfer->connection = std::move(command.connection);
            std::string refusal = HostCurl::requestRefusal(transfer->request.url);
            if (refusal.empty()) {
                transfer->easy = curl_easy_init();
                if (!transfer->easy)
                    refusal = "out of memory";
            }
            if (!refusal.empty()) {
                HttpTransferEvent failure;
                failure.kind = HttpTransferEvent::Kind::Failure;
                failure.error = std::move(refusal);
                // Nothing was added to curl or the map yet, so this Transfer ends with the pass
                // and the failure is its one event.
                post(*transfer, std::move(failure), true);
                continue;
            }
            CURL* easy = transfer->easy;
            HostCurl::applyCommonOptions(easy, transfer->request.idleSeconds, transfer->errorBuffer);
            HostCurl::applyRequest(easy, transfer->request, &transfer->headers);
            curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kTransferBufferSize);
            curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfers::onHeader);
            // The raw pointers given to curl stay valid when the unique_ptr moves into the map,
            // because the Transfer itself stays where it is on the heap.
            curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfers::onData);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
            curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
            curl_multi_add_handle(multi, easy);
            transfers[command.id] = std::move(transfer);
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (!transfer)
                continue;
            HttpTransferEvent last;
            if (message->data.result == CURLE_OK) {
                last.kind = HttpTransferEvent::Kind::Finish;
            } else {
                last.kind = HttpTransferEvent::Kind::Failure;
                // A refusal noted in onHeader() or onData() names the real cause; curl itself only
                // knows that a callback stopped the transfer.
                last.error = !transfer->refusal.empty()
                                 ? transfer->refusal
                                 : HostCurl::failureText(message->data.result, transfer->errorBuffer, "");
            }
            post(*transfer, std::move(last), true);
            // Destroys the Transfer and its easy handle, so everything read from either comes
            // before this.
            remove(transfer->id);
        }
        active_ = transfers.size();

        int timeoutMs = 1000;
        if (pollReachability) {
            auto now = std::chrono::steady_clock::now();
            if (now >= nextPoll) {
                HostReachability::poll();
                nextPoll = now + kTransferReachabilityPeriod;
            }
            auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextPoll - now).count();
            // Sleeps until the next poll is due, but at least 1 ms: a poll that has just run gives
            // 1000, one due in 250 ms gives 250.
            timeoutMs = static_cast<int>(std::max<long long>(1, std::min<long long>(wait, 1000)));
        }
        curl_multi_poll(multi, nullptr, 0, timeoutMs, nullptr);
    }

    // Handles still running have to leave the multi handle before stop() cleans it up.
    for (auto& [id, transfer] : transfers)
        curl_multi_remove_handle(multi, transfer->easy);
    transfers.clear();
    active_ = 0;
}
