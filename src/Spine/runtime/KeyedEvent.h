#pragma once

#include <string>

namespace skel {

class EventData;

// An event keyed in an animation, as it fires.
class KeyedEvent {
public:
    const EventData* data = nullptr;
    float time = 0.0f;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

} // namespace skel
