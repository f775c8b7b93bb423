#pragma once

#include "modes/CommodityArtHintBase.h"

// The good "ha_show_ele": the artifacts screen's hint that puts one missing element of the artifact into an empty slot.
class CommodityArtHint3 : public CommodityArtHintBase {
public:
    CommodityArtHint3();
    const char* getClassName() const override { return "CommodityArtHint3"; }
};
