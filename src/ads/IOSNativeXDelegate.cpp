#include "ads/IOSNativeXDelegate.h"

#include "ads/AdManaCost.h"
#include "bonus/Rewarder.h"
#include "core/BalanceAmount.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Trace.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

void IOSNativeXDelegate::connectionOpened()
{
    isOfferWallAvailable = true;
    isInitialized = true;
    if (client_ != nullptr)
        client_->redeemCurrency();
    sendNamedEvent(kEventShopBonusUpdateButtons);
}

void IOSNativeXDelegate::connectionFailed()
{
    isOfferWallAvailable = false;
    isInitialized = false;
    sendNamedEvent(kEventShopBonusUpdateButtons);
}

void IOSNativeXDelegate::currencyRedeemed(const std::vector<int64_t>& balances)
{
    // Every balance the network reports is a credit, or the redemption is
    // refused whole; the sum stops at the largest balance.
    constexpr int64_t kMax = static_cast<int64_t>(kBalanceLimit);
    int64_t sum = 0;
    for (int64_t balance : balances) {
        if (!BalanceAmount::isCredit(balance)) {
            BalanceAmount::logRefusal("ads", "a balance the offer wall redeemed", false);
            return;
        }
        sum = std::min(sum + balance, kMax);
    }
    if (rewarder == nullptr || balances.empty())
        return;
    rewarder->load();
    const int64_t temp = std::min<int64_t>(static_cast<int64_t>(rewarder->getTemp()) + sum, kMax);
    rewarder->setTemp(static_cast<int32_t>(temp));
    rewarder->setActive(false);
    rewarder->save();
    Trace::write("ad", "reward nativex " + std::to_string(sum));
    sendNamedEvent(kEventForceCheckBonus, EventValue(), EventValue("bonus_nativex"));
    AdManaCost cost{2, static_cast<int>(sum), "nativex"};
    sendNamedEvent(kEventAdManaCost, EventValue(), EventValue(&cost));
}

void IOSNativeXDelegate::wallWillClose()
{
    if (client_ != nullptr)
        client_->redeemCurrency();
}
