#pragma once

#include "ads/PromoSlotOperator.h"

// The artifacts menu's promotion cell slot.
class ArtefactPromoOperator : public PromoSlotOperator {
public:
    static ArtefactPromoOperator& instance();

    PromoSlotItem* nextItem() { return takeNext(); }
    // Whether any item is ready (the menu builds its cell only then).
    bool hasReadyItem() const;
    // For tests: counts every slot ready while set.
    void setReadyForTesting(bool ready) { forcedReady_ = ready; }

private:
    ArtefactPromoOperator();

    bool forcedReady_ = false;
};
