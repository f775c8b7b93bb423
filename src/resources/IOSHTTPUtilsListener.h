#pragma once

#include "resources/ofxHttpResponse.h"

#include <cstdint>
#include <string>

class ofxHttpEventListener;

// The connection delegate of one request: collects the reply of a connection
// and hands the record to the listener on the main thread, waiting until the
// listener has returned. A null listener receives nothing, nor does one that
// has gone since the request was made.
class IOSHTTPUtilsListener {
public:
    // `method` names the request in the trace.
    IOSHTTPUtilsListener(ofxHttpEventListener* listener, const std::string& url, const std::string& method);
    // For a request queued earlier: `ticket` is the listener's ticket when the
    // request was queued.
    IOSHTTPUtilsListener(ofxHttpEventListener* listener, uint64_t ticket, const std::string& url,
                         const std::string& method);

    void setResponse(const ofxHttpResponse& response);
    const ofxHttpResponse& getResponse() const { return response; }

    // Connection events, on the main thread. A new reply header starts the
    // bodies afresh.
    void didReceiveResponse(int status, const std::string& url, const std::string& contentType);
    void didReceiveData(const std::string& bytes);
    void didFinishLoading();
    void didFailWithError(const std::string& reason);

    // Delivery through newResponse or newError on the main thread; the caller
    // waits until it is done. False when the main thread no longer takes work.
    bool notifyListeners();
    bool notifyListenersWithError();

private:
    void notifyListenersInMainThread();
    void notifyListenersWithErrorInMainThread();
    void trace() const;

    bool listening() const;

    ofxHttpEventListener* listener;
    uint64_t ticket;
    ofxHttpResponse response;
    std::string method;
};
