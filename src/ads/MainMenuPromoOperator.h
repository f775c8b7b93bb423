#pragma once

#include "ads/PromoSlotOperator.h"

// The main menu's promotion banner slot.
class MainMenuPromoOperator : public PromoSlotOperator {
public:
    static MainMenuPromoOperator& instance();

    // The next ready item, or null.
    PromoSlotItem* nextItem() { return takeNext(); }

private:
    MainMenuPromoOperator();
};
