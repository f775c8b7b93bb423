#pragma once

#include "core/JTime.h"

// Something advanced once per frame by the time since the previous frame.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void update(const JTime& elapsed) = 0;
};
