#pragma once

#include "core/JTime.h"

// Something advanced once per frame by the frame time.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void update(const JTime& dt) = 0;
};
