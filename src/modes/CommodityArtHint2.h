#pragma once

#include "modes/CommodityArtHintBase.h"

// The good "ha_show_group": the artifacts screen's hint that shows the group of each of the artifact's elements.
class CommodityArtHint2 : public CommodityArtHintBase {
public:
    CommodityArtHint2();
    const char* getClassName() const override { return "CommodityArtHint2"; }
};
