#include "ads/PromoManager.h"

PromoManager& PromoManager::instance()
{
    static PromoManager manager;
    return manager;
}
