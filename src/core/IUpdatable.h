#pragma once

#include "core/JTime.h"

// Something that advances once per frame by the frame time.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void update(JTime frameTime) = 0;
};
