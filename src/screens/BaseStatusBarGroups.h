#pragma once

#include "screens/StatusBarCounter.h"
#include "ui/ColorBlink.h"

// The group counters' class: opened groups of the package chain.
class BaseStatusBarGroups : public StatusBarCounter {
public:
    static ColorBlink& sharedBlink();

protected:
    ColorBlink& blinkState() const override { return sharedBlink(); }
};
