#pragma once

#include "core/Trackable.h"

class JButton;

// Hears about the clicks of buttons. A button holds its delegate through a
// weak link: a delegate destroyed before the click is simply not told.
class JButtonDelegate : public virtual Trackable {
public:
    ~JButtonDelegate() override = default;
    // No toolkit button calls it.
    virtual void buttonPressed(JButton* button) { (void)button; }
    // Called during every click, after the button's commands, events and messages.
    virtual void buttonClicked(JButton* button) = 0;
};
