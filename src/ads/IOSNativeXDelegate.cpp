#include "ads/IOSNativeXDelegate.h"

#include "ads/AdManaCost.h"
#include "bonus/Rewarder.h"
#include "core/BalanceAmount.h"
#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Trace.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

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

void IOSNativeXDelegate::currencyRedeemed(const std::vector<int64_t>& balances,
                                          const OfferWallClient::Receipt& receipt)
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
    // The record keeps the ledger's identity as the key of its receipt.
    if (!receipt.ledger.empty() && !OfferWallClient::Receipt::isLedgerId(receipt.ledger)) {
        ofLog(OF_LOG_WARNING, "ads: a redemption of the offer wall names no ledger as ledgers are named; refused");
        return;
    }
    if (rewarder == nullptr || balances.empty())
        return;
    rewarder->load();
    int64_t credit = sum;
    if (receipt.total != 0) {
        // The part of the receipt an earlier report of the same ledger paid is
        // not paid again; the receipt is stored with the credit, in the same
        // value.
        const uint64_t paid = rewarder->getRedeemed(receipt.ledger);
        credit = receipt.total > paid
                     ? static_cast<int64_t>(std::min<uint64_t>(static_cast<uint64_t>(sum), receipt.total - paid))
                     : 0;
        rewarder->setRedeemed(receipt.ledger, std::max(paid, receipt.total));
    }
    if (credit > 0) {
        const int64_t temp = std::min<int64_t>(static_cast<int64_t>(rewarder->getTemp()) + credit, kMax);
        rewarder->setTemp(static_cast<int32_t>(temp));
        rewarder->setActive(false);
    }
    rewarder->save();
    if (credit > 0) {
        Trace::write("ad", "reward nativex " + std::to_string(credit));
        sendNamedEvent(kEventForceCheckBonus, EventValue(), EventValue("bonus_nativex"));
        AdManaCost cost{2, static_cast<int>(credit), "nativex"};
        sendNamedEvent(kEventAdManaCost, EventValue(), EventValue(&cost));
    }
    // The client lets the balances go only once the credit is on disk: a
    // configuration that cannot be written now confirms at a later report.
    Config* config = ScreenServices::config();
    if (receipt.total != 0 && client_ != nullptr && config != nullptr && config->save())
        client_->confirmRedeemed(receipt);
}

void IOSNativeXDelegate::wallWillClose()
{
    if (client_ != nullptr)
        client_->redeemCurrency();
}
