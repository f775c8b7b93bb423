/*
 * Sets up the artefact promotion slot on top of PromoSlotOperator and reports whether an item is
 * ready.
 */
#include "ads/ArtefactPromoOperator.h"

ArtefactPromoOperator& ArtefactPromoOperator::instance()
{
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static ArtefactPromoOperator* promoOperator = new ArtefactPromoOperator();
    return *promoOperator;
}

ArtefactPromoOperator::ArtefactPromoOperator() : PromoSlotOperator(Names{{"artefact"}, "artefact_promo_image", "artefact_promo_header", "", false})
{
    start();
}

bool ArtefactPromoOperator::hasReadyItem() const
{
    if (forcedReady_)
        return true;
    for (const auto& item : items_)
        if (item->isReady())
            return true;
    return false;
}
