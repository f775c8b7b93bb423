#pragma once

#include "bonus/BonusHandler.h"

#include <string>

// A shop bonus that opens an offer wall: the player taps it, the wall opens,
// and once the wall's network has credited the player the check fills a mana
// pack with the credit for the checker to grant. The two walls differ only in
// their network, stat name and description. Progress lives in the
// configuration (the bonus state and the network's reward record).
class OfferWallBonusHandler : public BonusHandler {
public:
    OfferWallBonusHandler(std::string network, std::string stat, std::string description);

    void load(Json& description) override;
    bool isAvailable() override;
    BonusPack* getBonusPack(bool textRequired) override;
    std::string getButtonText() override;
    std::string getDescription() override;
    std::string getAction() override;
    std::string getMessageBoxText() override;
    void onAction(const std::string& key) override;
    // Answers 0 (grant the pack) when credit waits and no visit is under way,
    // else 1; also 1 on a handler that never loaded (no pack to fill).
    void check(const std::string& key, CheckResult result) override;

private:
    std::string network_;
    std::string stat_;
    std::string description_;
};
