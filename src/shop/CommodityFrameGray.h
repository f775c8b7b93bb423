/*
 * A timed good with its own keys and class name; the timing rules are inherited.
 */
#pragma once

#include "shop/CommodityFrame.h"

class CommodityFrameGray : public CommodityFrame {
public:
    CommodityFrameGray();
    const char* getClassName() const override { return "CommodityFrameGray"; }
};
