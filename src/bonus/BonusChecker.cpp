#include "bonus/BonusChecker.h"

#include "bonus/BonusPack.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"

BonusChecker* BonusChecker::instance()
{
    static BonusChecker* checker = new BonusChecker;
    return checker;
}

void BonusChecker::giveBonus(const std::shared_ptr<BonusPack>& purchased, const std::shared_ptr<BonusPack>& bonus,
                             const std::string& textKey, DialogDelegate*)
{
    BonusPack shown;
    bool paid = purchased != nullptr;
    if (purchased != nullptr) {
        shown = *purchased;
        if (bonus != nullptr) {
            for (const BonusPackItem& item : bonus->items) {
                bool merged = false;
                for (BonusPackItem& own : shown.items) {
                    if (own.commodity == item.commodity) {
                        own.amount += item.amount;
                        merged = true;
                    }
                }
                if (!merged)
                    shown.items.push_back(item);
            }
        }
    } else if (bonus != nullptr) {
        shown = *bonus;
    }
    if ((purchased != nullptr || bonus != nullptr) && shown.needApply) {
        for (const BonusPackItem& item : shown.items) {
            if (item.commodity == nullptr)
                continue;
            if (item.amount >= 0)
                item.commodity->add(static_cast<uint64_t>(item.amount), paid);
            else
                item.commodity->consume(static_cast<uint64_t>(-(item.amount + 1)) + 1);
        }
    }
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBox(nullptr, 0, textKey, "DISMISS", std::string());
}
