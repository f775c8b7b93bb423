#pragma once

#include "core/Trackable.h"

// The screen that carries hints out: the hint menu and the ad hints call it
// with the chosen level (1 to 3). Held through weak links.
class HintDialogDelegate : public virtual Trackable {
public:
    ~HintDialogDelegate() override = default;
    virtual void onHintChosen(int level) = 0;
};
