#pragma once

#include "core/JTime.h"

#include <cstdint>
#include <string>

// STAND-IN until the timed actions land: no action ever runs; purchases are
// only counted. Its owner replaces this file.
class AutoAction {
public:
    // One running action.
    struct ActionData {
        std::string id;          // the store product id that has the action
        int64_t startTime = 0;   // seconds since 1970
    };

    // The action of the store product id; null while none runs (always).
    const ActionData* findAction(const std::string& storeId) const;
    // Seconds an action's extra pack lasts ("auto_action_timeout").
    int64_t getTimeout() const;
    // A pending purchase of the store product id got the store's answer.
    void onPurchase(const std::string& storeId);
    void update(JTime frameTime) { (void)frameTime; }

    int getPurchaseCount() const { return purchases_; }

private:
    int purchases_ = 0;
};

// STAND-IN: seconds until the earliest store-sale end, always 0 (no sale runs).
int64_t getInappBonusTimeLeft();
