/*
 * Makes the episode panels' operator on first use, keeps it until exit and picks items through the
 * base's takeNext with a test on kind.
 */
#include "ads/EpisodePromoOperator.h"

EpisodePromoOperator& EpisodePromoOperator::instance()
{
    static EpisodePromoOperator* promoOperator = new EpisodePromoOperator();
    return *promoOperator;
}

EpisodePromoOperator::EpisodePromoOperator() : PromoSlotOperator(Names{{"episodes_all", "episodes_episodes", "episodes_quests", "episodes_puzzles"}, "episode_promo_image", "episode_promo_header", "episode_promo_body", false})
{
    start();
}

PromoSlotItem* EpisodePromoOperator::nextItem(int32_t kind)
{
    // Asked for 3, this accepts items of kind 3 or 1.
    return takeNext([kind](const PromoSlotItem& item) { return item.kind == kind || item.kind == 1; });
}
