#pragma once

class ofxHttpResponse;

// Receives the replies of HTTP requests, always on the main thread. Every HTTP
// reply, whatever its status, reaches newResponse; newError gets only requests
// that produced no reply (status 400). Listeners are owned by their requesters.
class ofxHttpEventListener {
public:
    virtual void newResponse(ofxHttpResponse& response) = 0;
    virtual void newError(ofxHttpResponse& response) = 0;

protected:
    ~ofxHttpEventListener() = default;
};
