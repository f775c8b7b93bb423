/*
 * Connects a shop bonus with one network's offer wall. load prepares a pack whose mana item is 0
 * and registers the network; onAction marks the bonus as waiting and opens the wall; check looks
 * for a pending reward, writes it into the pack and answers through the callback. The bonus state
 * stored under the key is 1 while waiting and 0 once credit has been found.
 */
#include "ads/OfferWallBonusHandler.h"

#include "ads/IOSAdvertisementManager.h"
#include "bonus/BonusChecker.h"
#include "bonus/BonusPack.h"
#include "core/Json.h"
#include "screens/ScreenServices.h"

OfferWallBonusHandler::OfferWallBonusHandler(std::string network, std::string stat, std::string description)
    : network_(std::move(network)), stat_(std::move(stat)), description_(std::move(description))
{
}

void OfferWallBonusHandler::load(Json& description)
{
    auto pack = std::make_unique<BonusPack>();
    pack->stat = stat_;
    pack->header = description_;
    // The credit is not known yet: the mana item starts at 0.
    if (Commodity* mana = ScreenServices::commodity("mana"))
        pack->items.push_back(BonusPackItem{mana, 0, true});
    JsonNode text = description.get("text");
    pack->text = text.isNull() ? std::string() : text.asString();
    bonusPack_ = std::move(pack);
    if (IOSAdvertisementManager* manager = IOSAdvertisementManager::instance())
        manager->addAdvertiser(network_, false);
}

bool OfferWallBonusHandler::isAvailable()
{
    IOSAdvertisementManager* manager = IOSAdvertisementManager::instance();
    return manager != nullptr && manager->isOfferWallAvailable(network_);
}

BonusPack* OfferWallBonusHandler::getBonusPack(bool textRequired)
{
    // A pack without text is withheld only from callers that need the text.
    if (bonusPack_ == nullptr || (textRequired && bonusPack_->text.empty()))
        return nullptr;
    return bonusPack_.get();
}

std::string OfferWallBonusHandler::getButtonText()
{
    return "SHOP_BONUS_BTN_VIEWOFFERS";
}

std::string OfferWallBonusHandler::getDescription()
{
    return description_;
}

std::string OfferWallBonusHandler::getAction()
{
    return "VIEWOFFERS";
}

std::string OfferWallBonusHandler::getMessageBoxText()
{
    return "SHOP_BONUS_MESSAGEBOX_VIEWOFFERS";
}

void OfferWallBonusHandler::onAction(const std::string& key)
{
    if (BonusChecker* checker = BonusChecker::instance()) {
        // The waiting state is stored and the checker is listening before the wall opens, so a
        // credit earned during the visit finds both in place.
        checker->setBonusState(key, 1, false);
        checker->startListening();
    }
    if (IOSAdvertisementManager* manager = IOSAdvertisementManager::instance())
        manager->showOfferWall(network_);
}

void OfferWallBonusHandler::check(const std::string& key, CheckResult result)
{
    IOSAdvertisementManager* manager = IOSAdvertisementManager::instance();
    bool active = false;
    const int amount = manager != nullptr ? manager->pendingReward(network_, active) : 0;
    // Without a manager the amount is 0, so that case also answers 1 and leaves the stored state
    // alone.
    if (amount <= 0 || active || bonusPack_ == nullptr || bonusPack_->items.empty()) {
        if (result)
            result(key, 1, std::string(), this);
        return;
    }
    // The credit replaces the amount and is not added to it: a reward of 25 makes the pack worth
    // 25, whatever an earlier check left there.
    bonusPack_->items.front().amount = amount;
    if (BonusChecker* checker = BonusChecker::instance())
        checker->setBonusState(key, 0, false);
    // The reward is consumed after its amount is in the pack and before the callback hears of it.
    manager->consumeReward(network_);
    if (result)
        result(key, 0, std::string(), this);
}
