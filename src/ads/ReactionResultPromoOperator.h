#pragma once

#include "ads/PromoSlotOperator.h"
#include "core/EventListener.h"

// The reaction result screen's promotion button slot. An item is offered on
// every N-th result screen: N is "promo_2_0_reaction_show_element" (0: never)
// and the countdown "promo_2_0_reaction_show_element_current" goes down by
// one at each return from a result screen.
class ReactionResultPromoOperator : public PromoSlotOperator, public EventListener {
public:
    static ReactionResultPromoOperator& instance();

    // Null unless the countdown is due; a due countdown starts again at N.
    PromoSlotItem* nextItem();
    bool onEvent(const Event& event) override;

private:
    ReactionResultPromoOperator();
};
