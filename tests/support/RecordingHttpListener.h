#pragma once

#include "platform/host/MainThreadQueue.h"
#include "resources/ofxHttpEventListener.h"
#include "resources/ofxHttpResponse.h"

#include <functional>
#include <vector>

// An HTTP listener that keeps every reply it gets, and whether it ran on the
// main thread. Only the main thread touches it.
class RecordingHttpListener : public ofxHttpEventListener {
public:
    struct Call {
        bool error = false;
        bool onMainThread = false;
        ofxHttpResponse response;
    };

    void newResponse(ofxHttpResponse& response) override { record(false, response); }
    void newError(ofxHttpResponse& response) override { record(true, response); }

    std::vector<Call> calls;
    std::function<void(const Call&)> onCall;  // runs inside the listener

private:
    void record(bool error, const ofxHttpResponse& response)
    {
        calls.push_back({error, MainThreadQueue::instance().isMainThread(), response});
        if (onCall)
            onCall(calls.back());
    }
};
