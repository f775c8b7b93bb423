/*
 * Supplies the main menu slot's items through one operator, created on first use, started by its
 * constructor and never deleted.
 */
#include "ads/MainMenuPromoOperator.h"

MainMenuPromoOperator& MainMenuPromoOperator::instance()
{
    static MainMenuPromoOperator* promoOperator = new MainMenuPromoOperator();
    return *promoOperator;
}

MainMenuPromoOperator::MainMenuPromoOperator() : PromoSlotOperator(Names{{"main_menu"}, "main_menu_promo_image", "", "", false})
{
    start();
}

