#pragma once

#include "modes/CommodityArtHintBase.h"

// The good "ha_fifty_fifty": the artifacts screen's hint that removes about half of the elements that are not in the artifact.
class CommodityArtHint1 : public CommodityArtHintBase {
public:
    CommodityArtHint1();
    const char* getClassName() const override { return "CommodityArtHint1"; }
};
