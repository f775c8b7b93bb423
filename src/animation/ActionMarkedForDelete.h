#pragma once

#include "animation/Action.h"

// Marks its target for removal ("EfxMarkedForDelete"), once per start, in the
// first update after its delay; the target's parent removes and deletes it
// when it next removes its marked children. Without a target it only
// finishes. Finishes then, whatever its duration.
class ActionMarkedForDelete : public Action {
public:
    ActionMarkedForDelete();
    ~ActionMarkedForDelete() override;

    void apply(float value) override;
};
