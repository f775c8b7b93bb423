#pragma once

#include "ads/PromoSlotOperator.h"

// The episode lists' promotion panels: a panel asks for its list's kind and
// also gets the items meant for every list.
class EpisodePromoOperator : public PromoSlotOperator {
public:
    static EpisodePromoOperator& instance();

    // The next ready item of the kind (2 episodes, 3 quests, 4 puzzles, any
    // other value none) or of every list; null when none is ready.
    PromoSlotItem* nextItem(int32_t kind);

private:
    EpisodePromoOperator();
};
