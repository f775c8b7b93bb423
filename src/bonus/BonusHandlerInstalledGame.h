#pragma once

#include "bonus/BonusHandler.h"

#include <string>

struct PromoSlotItem;

// The bonus for installing another of the maker's games ("bonus_install"):
// the player is sent to the offered game's install promotion; the check pays
// the rewards of every promotion the player was sent to and has installed
// since, once per promotion, and reopens the bonus for the next game. Holds
// the promotion manager while it exists.
class BonusHandlerInstalledGame : public BonusHandler {
public:
    BonusHandlerInstalledGame();
    ~BonusHandlerInstalledGame() override;

    void load(Json& description) override;
    bool isAvailable() override;
    BonusPack* getBonusPack(bool flag) override;
    std::string getButtonText() override { return "SHOP_BONUS_BTN_INSTALLOFFERS"; }
    std::string getDescription() override;
    std::string getAction() override { return "VIEWOFFERS"; }
    std::string getMessageBoxText() override { return "SHOP_BONUS_MESSAGEBOX_VIEWOFFERS"; }
    std::string getIcon() override;
    void onAction(const std::string& key) override;
    void check(const std::string& key, CheckResult result) override;

    // The promotion's key part: store, platform, game id and game type joined
    // by "_".
    static std::string promoKey(const PromoSlotItem& item);
    // The game offered now; null for none.
    static const PromoSlotItem* offeredGame();
};

// Picks the next promotion in rotation whose game is neither rewarded nor
// installed as the offered game (none when there is no such promotion).
void findOfferedGame();
