#pragma once

#include <cstdint>

class ofxHttpResponse;

// Receives the replies of HTTP requests, always on the main thread. Every HTTP
// reply, whatever its status, reaches newResponse; newError gets only requests
// that produced no reply (status 400). Listeners are owned by their requesters.
//
// A listener may go before its replies arrive (its screen closed, its manager
// was replaced): each listener holds a ticket, unique in the process, that the
// request keeps from the moment it is made, and a reply is delivered only
// while a listener with that ticket still lives at that address.
class ofxHttpEventListener {
public:
    virtual void newResponse(ofxHttpResponse& response) = 0;
    virtual void newError(ofxHttpResponse& response) = 0;

    uint64_t httpListenerTicket() const { return ticket_; }
    // Whether `listener` is still the listener that held `ticket`.
    static bool isListening(const ofxHttpEventListener* listener, uint64_t ticket);

protected:
    ofxHttpEventListener();
    ofxHttpEventListener(const ofxHttpEventListener&);
    ofxHttpEventListener& operator=(const ofxHttpEventListener&) { return *this; }
    ~ofxHttpEventListener();

private:
    uint64_t ticket_;
};
