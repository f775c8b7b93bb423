/*
 * Connects the advertising classes to the name-based object factory and gives events a way to
 * print ad rewards. Everything happens in registerAdClasses(), which has to run before the factory
 * is asked for one of these names. The strings are the lookup keys, so changing one also means
 * changing whatever requests it, while the class behind it can be replaced freely.
 */
#include "ads/AdClasses.h"

#include "ads/AdManaCost.h"
#include "ads/ArtefactPromoWidget.h"
#include "ads/EpisodePromoWidget.h"
#include "ads/FeaturedImage.h"
#include "ads/IOSHeyzap.h"
#include "ads/IOSNativeX.h"
#include "ads/IOSNativeXBonusHandler.h"
#include "ads/IOSSupersonic.h"
#include "ads/IOSSupersonicBonusHandler.h"
#include "ads/LootsieLayout.h"
#include "ads/MainMenuPromoWidget.h"
#include "ads/PromoButtonSelector.h"
#include "ads/ReactionResultPromoWidget.h"
#include "ads/UniverseGameLayout.h"
#include "ads/UniverseGameWidget.h"
#include "ads/ZembleUniverseController.h"
#include "ads/ZembleUniverseWidget.h"
#include "core/EventValue.h"
#include "core/Factory.h"

namespace {

// Joins kind, amount and network with spaces: kind 2 and amount 5 give "rewarded 5 " followed by
// the network name.
std::string adManaCostText(const AdManaCost& cost)
{
    return AdManaCost::kindName(cost.kind) + " " + std::to_string(cost.amount) + " " + cost.network;
}

} // namespace

void registerAdClasses()
{
    IM_FACTORY_REGISTER("heyzap", IOSHeyzap);
    IM_FACTORY_REGISTER("supersonic", IOSSupersonic);
    IM_FACTORY_REGISTER("nativex", IOSNativeX);
    IM_FACTORY_REGISTER("bonus_supersonic", IOSSupersonicBonusHandler);
    IM_FACTORY_REGISTER("bonus_nativex", IOSNativeXBonusHandler);
    IM_FACTORY_REGISTER("LootsieLayout", LootsieLayout);
    // Not a factory entry: this sets the function that words an AdManaCost held by an EventValue.
    EventValue::setObjectText<AdManaCost>(&adManaCostText);

    // Promotion widgets.
    IM_FACTORY_REGISTER("MainMenuPromoWidget", MainMenuPromoWidget);
    IM_FACTORY_REGISTER("EpisodePromoWidget", EpisodePromoWidget);
    IM_FACTORY_REGISTER("ReactionResultPromoWidget", ReactionResultPromoWidget);
    IM_FACTORY_REGISTER("ArtefactPromoWidget", ArtefactPromoWidget);
    IM_FACTORY_REGISTER("FeaturedImage", FeaturedImage);

    // The games showcase.
    IM_FACTORY_REGISTER("ZembleUniverseWidget", ZembleUniverseWidget);
    IM_FACTORY_REGISTER("PromoButtonSelector", PromoButtonSelector);
    IM_FACTORY_REGISTER("ZembleUniverseController", ZembleUniverseController);
    IM_FACTORY_REGISTER("UniverseGameWidget", UniverseGameWidget);
    IM_FACTORY_REGISTER("UniverseGameLayout", UniverseGameLayout);
}
