/*
 * Counts result screens down and gives out a promotion item when the count is at zero. The count
 * lives in the config, not in this object: onEvent lowers it, nextItem tests it and sets it back.
 * With an interval of 3, an item taken now sets the count to 3, three returns bring it to 0, and
 * the third screen after this one is due again.
 */
#include "ads/ReactionResultPromoOperator.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "screens/ScreenServices.h"

ReactionResultPromoOperator& ReactionResultPromoOperator::instance()
{
    static ReactionResultPromoOperator* promoOperator = new ReactionResultPromoOperator();
    return *promoOperator;
}

ReactionResultPromoOperator::ReactionResultPromoOperator()
    : PromoSlotOperator(Names{{"reactionresult"}, "reactionresult_promo_image", "", "", false})
{
    start();
    subscribe(kEventReturnToGameFromReaction);
}

PromoSlotItem* ReactionResultPromoOperator::nextItem()
{
    Config* config = ScreenServices::config();
    if (config == nullptr)
        return nullptr;
    const uint64_t interval = config->getUInt(cfgkey::promo_2_0_reaction_show_element);
    if (interval == 0 || config->getUInt(cfgkey::promo_2_0_reaction_show_element_current) != 0)
        return nullptr;
    // Set back before takeNext, so a due screen uses up its turn even when no item comes back.
    config->setUInt(cfgkey::promo_2_0_reaction_show_element_current, interval);
    return takeNext();
}

bool ReactionResultPromoOperator::onEvent(const Event& event)
{
    Config* config = ScreenServices::config();
    if (event.name != kEventReturnToGameFromReaction || config == nullptr)
        return false;
    const uint64_t interval = config->getUInt(cfgkey::promo_2_0_reaction_show_element);
    uint64_t countdown = config->getUInt(cfgkey::promo_2_0_reaction_show_element_current);
    // An interval lowered in the config takes effect at once: with an interval of 3 and 8 left,
    // the count becomes 3 and 2 is stored.
    if (interval < countdown)
        countdown = interval;
    config->setUInt(cfgkey::promo_2_0_reaction_show_element_current, countdown - 1);
    return false;
}
