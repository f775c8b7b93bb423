/*
 * The light kind bound to type 1, on the base's rules.
 */
#pragma once

#include "shop/CommodityLight.h"

class CommodityLight1 : public CommodityLight {
public:
    CommodityLight1() : CommodityLight(1) {}
    const char* getClassName() const override { return "CommodityLight1"; }
};
