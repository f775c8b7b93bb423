#pragma once

#include <string>

namespace skel {

// A named event and its default values.
class EventData {
public:
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

} // namespace skel
