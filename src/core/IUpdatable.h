#pragma once

#include "core/JTime.h"

// Something updated once per frame with the frame's duration.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void update(const JTime& frameTime) = 0;
};
