#pragma once

#include <string>

// The data of "EVENT_AD_PRESENCE_REQUEST" and "EVENT_AD_PRESENCE_RESPONSE"
// (core/EventNames.h): the placement that asks (a hint item's level as text,
// a box's name) and whether a video is available for it. Owned by the sender,
// valid while the event is delivered.
struct AdPresenceRequest {
    std::string name;
    bool available = false;
};
