#pragma once

#include "core/FactoryObject.h"

#include <functional>
#include <memory>
#include <string>

class BonusPack;
class Json;

// The object behind a custom shop bonus, created by the factory name its
// description gives in "class". The list of free bonuses asks it what to show
// and hands it the player's tap; the bonus checker has it check the bonus and
// grants its pack when the check passes. This base answers the defaults.
class BonusHandler : public im::FactoryObject {
public:
    // The result of a check: 0 earned, a positive value not earned (yet), a
    // negative value no answer; the text is informative. The checker deletes
    // the handler after the call.
    using CheckResult =
        std::function<void(const std::string& key, int result, const std::string& text, BonusHandler* handler)>;

    BonusHandler() = default;
    ~BonusHandler() override;
    BonusHandler(const BonusHandler&) = delete;
    BonusHandler& operator=(const BonusHandler&) = delete;

    // Reads what it needs of the bonus description.
    virtual void load(Json& description);
    virtual bool isAvailable();
    // The pack the bonus grants, owned by the handler; null for none (the base).
    virtual BonusPack* getBonusPack(bool flag);
    // A localisation key.
    virtual std::string getButtonText();
    // A localisation key or a text.
    virtual std::string getDescription();
    virtual std::string getAction();
    // The localisation key of the reward box's message.
    virtual std::string getMessageBoxText();
    // A picture path; empty for none.
    virtual std::string getIcon();
    // The player tapped the bonus of that configuration key.
    virtual void onAction(const std::string& key);
    // Checks the bonus of that configuration key; the base answers -1 at once.
    virtual void check(const std::string& key, CheckResult result);

protected:
    // The pack a handler makes for its bonus; none in the base.
    std::unique_ptr<BonusPack> bonusPack_;
};
