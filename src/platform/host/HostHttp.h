#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

// One HTTP request for a blocking exchange.
struct HostHttpRequest {
    std::string method = "GET";        // "GET", "POST", "HEAD", "PUT", "DELETE", ...
    std::string url;
    std::vector<std::string> headers;  // "Name: value" lines, sent in this order
    std::string body;                  // sent when sendBody is set, with its exact size
    bool sendBody = false;
    long idleSeconds = 60;             // connect time-out and idle limit
    // The largest reply body taken; a longer one fails with "reply too large"
    // and its body is dropped. Downloads that write to a file set their own.
    size_t replyLimit = kDefaultReplyLimit;

    static constexpr size_t kDefaultReplyLimit = 8 * 1024 * 1024;
};

// What came back: an HTTP reply, or the reason there was none.
struct HostHttpReply {
    bool replied = false;   // a whole HTTP reply arrived
    int status = 0;
    std::string url;        // the URL of the reply, after redirects
    std::string contentType;
    std::string body;
    std::string error;      // curl's error text when there was no reply (may be empty)
};

// One blocking exchange over a libcurl easy handle.
class HostHttp {
public:
    // Sends the request and waits for the whole reply, following the redirects
    // the request may follow (HostCurl::redirectRefusal) up to the limit of the
    // host layer. An address the host layer refuses (HostCurl::requestRefusal:
    // plain http off this machine) fails at once with the reason, nothing
    // sent. When `abort` is given and becomes true from another thread, the
    // exchange stops soon and fails.
    static HostHttpReply exchange(const HostHttpRequest& request, const std::atomic<bool>* abort = nullptr);
};
