#pragma once

#include "shop/CommodityFrame.h"

// The timed form of the repetition switch, on the switch's keys.
class CommodityDisableRepetitionsFrame : public CommodityFrame {
public:
    CommodityDisableRepetitionsFrame();
    const char* getClassName() const override { return "CommodityDisableRepetitionsFrame"; }
};
