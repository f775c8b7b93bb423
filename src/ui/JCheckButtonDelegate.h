#pragma once

#include "core/Trackable.h"

#include <functional>

class JCheckButton;

// Hears that a check button was tapped and now waits for its owner. The owner
// answers through `confirm`, at once or later (after a network answer, say):
// true accepts the pending change, false refuses it. The confirmation holds
// the button weakly, so one called after the button is gone does nothing.
class JCheckButtonDelegate : public virtual Trackable {
public:
    using Confirmation = std::function<void(bool accept)>;

    ~JCheckButtonDelegate() override = default;
    virtual void checkButtonChanged(JCheckButton* button, const Confirmation& confirm) = 0;
};
