#pragma once

#include "core/Trackable.h"

class Effector;

// Hears when an effector finishes. Effectors hold their delegate through a weak
// link, so a delegate destroyed first is simply no longer told.
class EffectorDelegate : public virtual Trackable {
public:
    virtual ~EffectorDelegate() = default;
    virtual void effectorFinished(Effector* effector) = 0;
};
