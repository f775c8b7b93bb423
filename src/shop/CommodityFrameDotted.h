/*
 * A timed good that differs from its base only in keys and class name.
 */
#pragma once

#include "shop/CommodityFrame.h"

class CommodityFrameDotted : public CommodityFrame {
public:
    CommodityFrameDotted();
    const char* getClassName() const override { return "CommodityFrameDotted"; }
};
