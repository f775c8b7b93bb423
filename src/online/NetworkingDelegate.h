#pragma once

#include <string>

// Receives the server's replies on the main thread.
class NetworkingDelegate {
public:
    virtual ~NetworkingDelegate() = default;
    // Configuration lines ("key value") sent by the server.
    virtual void onConfigReceived(const std::string& text) = 0;
    // The featured-banner answer.
    virtual void onFeaturedReceived(const std::string& text) = 0;
};
