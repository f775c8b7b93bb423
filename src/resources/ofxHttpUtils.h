#pragma once

#include "resources/HttpForm.h"
#include "resources/ofxHttpResponse.h"
#include "threads/ofxThread.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

class HttpTransfers;
class ofxHttpEventListener;

// Every HTTP exchange except file downloads. Queued forms are sent one at a
// time, first in first out, by a request thread that exists while forms wait;
// each reply reaches its listener on the main thread while the request thread
// waits. Immediate requests (sendRequest) run as non-blocking connections.
class ofxHttpUtils : public ofxThread {
public:
    // Method codes of sendRequest.
    enum RequestMethod { kGet = 1, kPost = 2, kHead = 4, kPut = 8, kDelete = 16 };

    // Immediate requests run on the process's connections, or on the given ones.
    ofxHttpUtils();
    explicit ofxHttpUtils(HttpTransfers& transfers);
    ~ofxHttpUtils() override;

    // Appends a copy of the form and starts the request thread when it is not
    // running. Any thread.
    void addForm(const HttpForm& form);
    // A GET of the URL exactly as given.
    void addUrl(const std::string& url, ofxHttpEventListener* listener);
    // Starts the request thread unless it runs.
    void start();
    void setVerbose(bool verbose);

    // Starts one non-blocking request to scheme + host + path. The headers are
    // sent as given, plus "Content-Type: text/plain" unless the map holds
    // "Content-Type" or "content-type", and "Host" unless it holds "Host" or
    // "host". An unknown method code sends nothing. The reply reaches the
    // listener (may be null) on the main thread.
    void sendRequest(int method, const std::string& host, const std::string& path,
                     const std::map<std::string, std::string>& headers, const std::string& body,
                     ofxHttpEventListener* listener, const std::string& scheme);

    // The blocking send of one queued form and the delivery of its reply.
    void sendForm(int timeoutSeconds, const HttpForm& form);

    // At quit (the quit path closes the main-thread queue first), and by the
    // destructor as a last resort: aborts the running exchange and the
    // immediate requests' connections, delivers nothing more and joins the
    // request thread; while that thread still runs, the main-thread queue is
    // closed so that a waiting delivery returns. Nothing is sent afterwards.
    // Idempotent.
    void stop();

    // The request URL and body of a form, as sendForm builds them.
    static std::string formUrl(const HttpForm& form);
    static std::string formBody(const HttpForm& form);

protected:
    void threadedFunction() override;

private:
    void startLocked();

    bool verbose = false;
    std::vector<HttpForm> forms;
    int timeoutSeconds = 40;
    std::atomic<bool> stopping{false};
    HttpTransfers* transfers;
};

// The process-wide instance every requester uses.
extern ofxHttpUtils httpUtils;
