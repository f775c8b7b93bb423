/*
 * The light kind bound to type 2, on the base's rules.
 */
#pragma once

#include "shop/CommodityLight.h"

class CommodityLight2 : public CommodityLight {
public:
    CommodityLight2() : CommodityLight(2) {}
    const char* getClassName() const override { return "CommodityLight2"; }
};
