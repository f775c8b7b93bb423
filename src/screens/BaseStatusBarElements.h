#pragma once

#include "screens/StatusBarCounter.h"
#include "ui/ColorBlink.h"

// The element counters' class: discovered elements of the package chain.
class BaseStatusBarElements : public StatusBarCounter {
public:
    static ColorBlink& sharedBlink();

protected:
    ColorBlink& blinkState() const override { return sharedBlink(); }
};
