/*
 * Runs the chest offer from the click to the prize. "continue" sends the click event and leaves
 * the box open; the answer comes back through onEvent, where a success carrying the chest's tag
 * leads to openChest and a failure or the return to the application dismisses the box. openChest
 * picks the prize from the configuration, adds the good, hands a success box to the bonus checker
 * and closes this one. The subscriptions last from willAppear to didDisappear.
 */
#include "bonus/MessageBoxChest.h"

#include "bonus/BonusChecker.h"
#include "bonus/ChestPrizeList.h"
#include "bonus/MessageBoxChestSuccess.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "ui/JButton.h"
#include "utils/ofUtils.h"

#include <memory>

MessageBoxChest::MessageBoxChest() : JMessageBox(kLayoutFile) {}

MessageBoxChest::~MessageBoxChest()
{
    unsubscribeAll();
}

void MessageBoxChest::willAppear()
{
    JMessageBox::willAppear();
    setButtonDelegate(this, true);
    subscribe(kEventAdChestResultOk);
    subscribe(kEventAdChestResultFail);
    subscribe(kEventApplicationReturn);
}

void MessageBoxChest::didDisappear()
{
    JMessageBox::didDisappear();
    if (Config* config = ScreenServices::config())
        config->setInt(cfgkey::chest_last_time_shown, ScreenServices::currentTime());
    unsubscribeAll();
}

void MessageBoxChest::onButtonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    if (button->getName() == "continue") {
        static const std::string kNoData;
        sendNamedEvent(kEventAdChestClicked, EventValue(), EventValue(kNoData));
        return;
    }
    dismiss();
}

bool MessageBoxChest::onEvent(const Event& event)
{
    if (event.name == kEventAdChestResultOk) {
        const char* tag = event.data.text();
        // The null test must come first, as a std::string cannot be built from null. rfind at
        // position 0 tests for a prefix: "chest_bonus_for_ad_2" passes, "my_chest_bonus_for_ad"
        // does not.
        if (tag == nullptr || std::string(tag).rfind(kAdTag, 0) != 0) {
            ofLog(OF_LOG_WARNING, "chest: a video answer without the chest's tag is ignored");
            return false;
        }
        openChest();
    } else if (event.name == kEventAdChestResultFail || event.name == kEventApplicationReturn) {
        dismiss();
    }
    return false;
}

void MessageBoxChest::openChest()
{
    if (opened_ || isDismissing() || isDismissed()) {
        ofLog(OF_LOG_WARNING, "chest: the chest of this box is already open; nothing more granted");
        return;
    }
    // Set before the grant, so an answer arriving during it finds the chest already open.
    opened_ = true;
    Config* config = ScreenServices::config();
    ChestPrizeList::Prize prize;
    if (config != nullptr && config->getBool(cfgkey::chest_first_time_open)) {
        prize = ChestPrizeList::readSingle(config->getString(cfgkey::chest_first_time_bonus));
        config->setBool(cfgkey::chest_first_time_open, false);
    } else if (config != nullptr) {
        prize = ChestPrizeList::read(config->getString(cfgkey::chest_bonuses)).draw();
    }
    // Made before the good is looked up: a prize that names no good or has no positive amount
    // still brings up the box, with amount 0 and no picture.
    auto success = std::make_unique<MessageBoxChestSuccess>();
    if (Commodity* good = ScreenServices::commodity(prize.name)) {
        if (prize.amount <= 0) {
            ofLog(OF_LOG_WARNING, "chest: the prize %s %lld is not positive; nothing granted", prize.name.c_str(),
                  static_cast<long long>(prize.amount));
        } else {
            good->add(static_cast<uint64_t>(prize.amount), false);
            success->setPrize(good, static_cast<uint64_t>(prize.amount));
        }
    }
    BonusChecker* checker = BonusChecker::instance();
    ScreenServices* services = ScreenServices::instance();
    if (checker != nullptr && services != nullptr) {
        // The box is given away here; the cast relies on keepBox returning the very box it was
        // handed.
        auto* shown = static_cast<MessageBoxChestSuccess*>(checker->keepBox(std::move(success)));
        services->fillMessageBox(shown, shown, 0, "", "", "");
    }
    dismiss();
}
