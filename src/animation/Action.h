#pragma once

#include "animation/EffectorWidget.h"

// The base of the effectors that action trees are built from: containers that
// can be reset and played again, leaves that change a property of their target
// over time, and leaves that act once (commands, events, sounds, removal).
// Adds nothing to EffectorWidget; it marks the family.
class Action : public EffectorWidget {
public:
    Action();
    ~Action() override;
};
