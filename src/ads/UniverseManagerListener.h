#pragma once

#include "core/Trackable.h"

// Told each time the showcase has stored a downloaded picture. The manager
// links to its listeners weakly: a destroyed listener is never called.
class UniverseManagerListener : public virtual Trackable {
public:
    ~UniverseManagerListener() override = default;
    virtual void onImageStored() = 0;
};
