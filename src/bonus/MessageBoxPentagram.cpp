/*
 * Shows the remaining light in whole reactions and offers ways to refill it. Appearing reads the
 * prices, finds the widgets and subscribes to ad answers; update() then refreshes the texts each
 * frame, polls for an ad and dismisses the box when the whole units reach their maximum. Ad
 * answers come back through onEvent(), which switches the watch buttons. Clicks either start an ad
 * and leave the box open, or go through buy() or dismiss(), and handled clicks are reported with
 * the same event that announced the opening.
 */
#include "bonus/MessageBoxPentagram.h"

#include "ads/AdPresenceRequest.h"
#include "bonus/AdGlowListener.h"
#include "bonus/BonusChecker.h"
#include "bonus/BonusPack.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "core/XmlUtils.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "ui/JButton.h"
#include "ui/Label.h"

#include <climits>
#include <string>
#include <vector>

namespace {

const std::string kDisabled = "disabled";
const std::string kGoToBank = "go_to_ShopMoney";

struct LightCounts {
    uint64_t units = 0;
    uint64_t maxUnits = 0;
};

// The reactions the light still pays for, and at most.
LightCounts lightCounts()
{
    LightCounts counts;
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return counts;
    const uint64_t increment = flow->getLightIncrement();
    if (increment != 0) {
        counts.units = flow->getLightPower() / increment;
        counts.maxUnits = flow->getMaxLightPower() / increment;
    }
    return counts;
}

// The first list entry is "open" or the clicked button's name; a purchase refused for lack of mana
// adds the bank entry after it.
void sendOpenEvent(MessageBoxPentagram* box, const std::vector<std::string>& list)
{
    sendNamedEvent(kEventMessageboxPentagramOpen, EventValue(box), EventValue(list));
}

} // namespace

MessageBoxPentagram::MessageBoxPentagram() : JMessageBox(kLayoutFile) {}

MessageBoxPentagram::~MessageBoxPentagram()
{
    unsubscribeAll();
}

void MessageBoxPentagram::readConfig()
{
    // Defaults are set again on each reading, so a key absent from the config gives the default
    // and not a value left from an earlier reading.
    glowPerAd_ = 1;
    glowPerMana_ = 4;
    manaPrice_ = 200;
    Config* config = ScreenServices::config();
    Json document(config != nullptr ? config->getString(cfgkey::message_box_pentagram_config2) : std::string());
    if (!document.isEmpty()) {
        JsonNode member = document.firstChild();
        for (bool more = !member.isNull(); more; more = member.next()) {
            const std::string name = member.name();
            if (name == "button_1_glow")
                glowPerAd_ = member.asInt();
            else if (name == "button_2-glow")
                glowPerMana_ = member.asInt();
            else if (name == "button_2-mana")
                manaPrice_ = member.asInt();
        }
    }
    fullLightPrice_ = 0;
    if (Commodity* light = ScreenServices::commodity("light3")) {
        const uint64_t price = light->getInfo().getPrice();
        // The price is capped to fit an int: 3000000000 becomes 2147483647 instead of wrapping to
        // a negative number, which would take the full light off sale.
        fullLightPrice_ = price > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(price);
    }
}

void MessageBoxPentagram::findLabels()
{
    title_ = findChildAs<Label>("title", true);
    time_ = findChildAs<Label>("time", true);
    button4Text_ = findChildAs<Label>("button_4_text", true);
    button1Desc_ = findChildAs<Label>("button_1_desc", true);
    buttonBottomDesc_ = findChildAs<Label>("button_bottom_desc", true);
    button2Text_ = findChildAs<Label>("button_2_text", true);
    button2Desc_ = findChildAs<Label>("button_2_desc", true);
    button3Text_ = findChildAs<Label>("button_3_text", true);
}

void MessageBoxPentagram::setLabel(Label* label, const std::string& text)
{
    // The texts are recomputed every frame, so comparing first avoids setting a label to what it
    // already shows. A layout may lack any of these labels.
    if (label != nullptr && label->getText() != text)
        label->setText(false, text);
}

void MessageBoxPentagram::willAppear()
{
    JMessageBox::willAppear();
    readConfig();
    findLabels();
    // The timer clamps its seconds to 0 or more, so -2 never matches and the first updateTimer()
    // is sure to write the labels.
    shownSeconds_ = -2;
    updateTexts();
    updateTimer();
    AdGlowListener::instance();
    setButtonDelegate(this, true);
    subscribe(kEventAdPresenceResponse);
    watchButton_ = findChildAs<JButton>("button_1", true);
    watchButtonBottom_ = findChildAs<JButton>("button_bottom", true);
    closeButton_ = findChildAs<JButton>("close", true);
    if (closeButton_ != nullptr)
        closeButton_->setVisible(false);
    updateButtons();
    requestAdPresence();
    sendOpenEvent(this, {"open"});
}

void MessageBoxPentagram::didDisappear()
{
    unsubscribeAll();
    JMessageBox::didDisappear();
}

void MessageBoxPentagram::updateTexts()
{
    const LightCounts counts = lightCounts();
    setLabel(title_, std::to_string(counts.units) + "/" + std::to_string(counts.maxUnits));
    setLabel(button2Text_, std::to_string(manaPrice_));
    // An empty price goes with onButtonClicked(), which refuses to sell the full light when its
    // price is 0.
    setLabel(button3Text_, fullLightPrice_ > 0 ? std::to_string(fullLightPrice_) : std::string());
    const std::string perAd = "+" + std::to_string(glowPerAd_);
    setLabel(button1Desc_, perAd);
    setLabel(buttonBottomDesc_, perAd);
    setLabel(button2Desc_, "+" + std::to_string(glowPerMana_));
}

void MessageBoxPentagram::updateTimer()
{
    GameFlow* flow = ScreenServices::gameFlow();
    int64_t seconds = flow != nullptr ? flow->getSecondsToNextLight() : 0;
    if (seconds < 0)
        seconds = 0;
    if (seconds == shownSeconds_)
        return;
    shownSeconds_ = seconds;
    // At zero the labels are emptied rather than showing a zero time.
    const std::string text = seconds <= 0 ? std::string() : formatTimeSpan(static_cast<long>(seconds), 0, kTimeSpanFull);
    setLabel(time_, text);
    setLabel(button4Text_, text);
}

void MessageBoxPentagram::updateButtons()
{
    for (JButton* button : {watchButton_, watchButtonBottom_}) {
        if (button == nullptr)
            continue;
        button->setState(adAvailable_ ? std::string() : kDisabled);
        button->setEffectsEnabled(adAvailable_);
    }
    // While an ad is on offer and none has been started, the close button stays hidden. It shows
    // when no ad is available or once the player has started one.
    if (closeButton_ != nullptr)
        closeButton_->setVisible(!adAvailable_ || adStarted_);
}

void MessageBoxPentagram::requestAdPresence()
{
    AdGlowListener::requestPresence();
}

bool MessageBoxPentagram::onEvent(const Event& event)
{
    if (event.name == kEventAdPresenceResponse) {
        if (AdPresenceRequest* query = event.data.object<AdPresenceRequest>()) {
            adAvailable_ = query->available;
            updateButtons();
        }
    }
    return false;
}

void MessageBoxPentagram::update(JTime elapsed)
{
    JMessageBox::update(elapsed);
    updateTexts();
    updateTimer();
    const LightCounts counts = lightCounts();
    // Compares whole units, not raw power: 290 of 299 with an increment of 100 is 2 of 2 and
    // closes the box.
    if (counts.units == counts.maxUnits)
        dismiss();
    // The request waits for the frame after the timer runs out. With frames of 0.25 seconds, four
    // bring it from 1 to 0 and the fifth asks again and resets it.
    if (presenceTimer_ > 0.0f) {
        presenceTimer_ -= static_cast<float>(elapsed.seconds());
        return;
    }
    presenceTimer_ = 1.0f;
    requestAdPresence();
    updateButtons();
}

bool MessageBoxPentagram::buy(const std::string& button, uint64_t price, std::vector<std::string>& list)
{
    Config* config = ScreenServices::config();
    Commodity* mana = ScreenServices::commodity("mana");
    const bool unlimited = config != nullptr && config->getBool(cfgkey::mana_unlimited_purchased);
    // Unlimited mana skips the balance check, including the case of no mana commodity. Otherwise a
    // short balance closes the box, opens the bank layout and leaves both mana and light
    // untouched.
    if (!unlimited && (mana == nullptr || mana->getAmount() < price)) {
        list.push_back(kGoToBank);
        dismiss();
        if (ScreenServices* services = ScreenServices::instance())
            services->changeLayout("ShopMoney", "");
        return false;
    }
    if (mana != nullptr)
        mana->consume(price);
    GameFlow* flow = ScreenServices::gameFlow();
    // The small refill adds its units to the present light; the path below serves the full light
    // and sets the power to the raw maximum.
    if (button == "button_2") {
        AdGlowListener::addLight(glowPerMana_);
        dismiss();
        return true;
    }
    dismiss();
    if (flow != nullptr)
        flow->setLightPower(flow->getMaxLightPowerRaw());
    // The light is already full: the box shows the good without adding it
    // again (an added "light3" of 1 would set the light to one unit).
    BonusPack pack;
    pack.name = "light3";
    pack.needApply = false;
    // Without the "light3" commodity the pack is still handed over, but with no items.
    if (Commodity* light = ScreenServices::commodity("light3"))
        pack.items.push_back(BonusPackItem{light, 1, true});
    if (BonusChecker* checker = BonusChecker::instance())
        checker->giveBonus(nullptr, &pack, "SHOP_INAPP_SUCCESS_MESSAGE", nullptr);
    return true;
}

void MessageBoxPentagram::onButtonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    const std::string& name = button->getName();
    std::vector<std::string> list{name};
    if (name == "button_1" || name == "button_bottom") {
        if (button->getState() == kDisabled)
            return;
        // Reported here because this branch returns before the common report at the end. The box
        // stays open, and marking the ad as started brings back the close button.
        sendOpenEvent(this, list);
        // The number of units to earn travels in the tag, after the prefix, so the reward matches
        // the amount shown on the button.
        sendNamedEvent(kEventAdGlowClicked, EventValue(), EventValue(AdGlowListener::kTagPrefix + std::to_string(glowPerAd_)));
        adStarted_ = true;
        updateButtons();
        return;
    }
    if (name == "close") {
        dismiss();
    } else if (name == "button_2" || name == "button_3") {
        const int price = name == "button_2" ? manaPrice_ : fullLightPrice_;
        // The full light without a price is not sold.
        if (name == "button_2" || price > 0)
            buy(name, static_cast<uint64_t>(static_cast<int64_t>(price)), list);
    } else if (name == "button_4") {
        if (button->getState() == kDisabled)
            return;
        dismiss();
    }
    sendOpenEvent(this, list);
}
