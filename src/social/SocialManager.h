#pragma once

#include "social/SocialHandler.h"

#include <deque>
#include <mutex>
#include <string>

// The runner of social requests: each request is a record handed to a handler
// made by the network's name through the object factory, and requests run
// strictly one at a time in arrival order (a handler's `finish` starts the
// next, on the finishing thread). A network without a registered handler
// drops its requests without a callback and is never connected. Created on
// first use, never destroyed; requests may be posted from any thread.
class SocialManager {
public:
    static SocialManager& instance();

    // Makes the handler of the record's network, hands it the record and the
    // completion and queues it (it starts at once when none runs).
    void post(const ShareInfo& info, SocialCallback callback);
    // A "connect" request for the network.
    void connect(const std::string& network, SocialCallback callback);
    // Asks a temporary handler of the network; false without one.
    bool isConnected(const std::string& network);
    // The player's name through a temporary handler of the network; empty without one.
    std::string userName(const std::string& network);
    // Logs out through a temporary handler of the network; nothing without one.
    void disconnect(const std::string& network);

    // Called only through SocialHandler::finish: deletes the handler and
    // starts the next request.
    void requestFinished(SocialHandler* handler);

private:
    SocialManager() = default;
    static SocialHandler* createHandler(const std::string& network);
    void enqueue(SocialHandler* handler);

    std::mutex lock_;
    SocialHandler* active_ = nullptr;
    std::deque<SocialHandler*> pending_;
};
