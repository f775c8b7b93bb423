#pragma once

#include <string>

// The data of "EVENT_AD_PRESENCE_REQUEST" and "EVENT_AD_PRESENCE_RESPONSE":
// who asks (a hint item's level as text) and whether a video is ready. Owned
// by the sender, valid while the event is delivered.
struct AdPresenceQuery {
    static constexpr const char* kRequest = "EVENT_AD_PRESENCE_REQUEST";
    static constexpr const char* kResponse = "EVENT_AD_PRESENCE_RESPONSE";

    std::string name;
    bool present = false;
};
