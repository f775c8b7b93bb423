/*
 * Gates a purchase on the balance before consuming it.
 */
#include "shop/SpendCommodity.h"

#include "core/Config.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"

bool spendCommodity(Commodity* good, uint64_t amount)
{
    if (good == nullptr)
        return false;
    Config* config = ScreenServices::config();
    bool unlimited = good->getName() == "mana" && config != nullptr && config->getBool("mana_unlimited_purchased");
    // The balance may equal the amount: 50 held pays for 50, 49 does not.
    if (!unlimited && good->getAmount() < amount)
        return false;
    good->consume(amount);
    return true;
}
