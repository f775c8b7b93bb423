#pragma once

#include "bonus/BonusHandler.h"

#include <memory>
#include <string>

// The e-mail subscription bonus ("bonus_subscribe"): the tap opens a mail to
// the subscription service with the device's identifier; the check asks the
// game's server whether that identifier has subscribed. Only a positive
// answer (200 with a body other than "0") completes the bonus, paying the
// pack named by "id" once; every other answer leaves it to be asked again.
class BonusHandlerSubscribe : public BonusHandler {
public:
    BonusHandlerSubscribe();
    ~BonusHandlerSubscribe() override;

    void load(Json& description) override;
    BonusPack* getBonusPack(bool flag) override;
    std::string getButtonText() override { return "SHOP_BONUS_BTN_SUBSCRIBE"; }
    std::string getDescription() override { return "SHOP_BONUS_DESC_SUBSCRIBE"; }
    std::string getAction() override { return "SUBSCRIBE"; }
    std::string getMessageBoxText() override { return "SHOP_BONUS_MESSAGEBOX_SUBSCRIBE"; }
    void onAction(const std::string& key) override;
    void check(const std::string& key, CheckResult result) override;

    // The server's answer to a check of the key (status, body) or its failure
    // (status 0 and the failure text); calls the check's result.
    void answer(const std::string& key, const CheckResult& result, int status, const std::string& body);

private:
    // Cleared when the handler goes, so a late answer reaches nobody.
    std::shared_ptr<bool> alive_;
};
