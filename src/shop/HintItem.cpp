/*
 * Draws the state of one hint good and turns clicks into events, purchases or the bank screen.
 * refresh() sets the visible parts from the good's current amount; it runs on appearing, on change
 * events, after a purchase and each frame while the good recharges. Clicks only send events, and a
 * message box that closes comes back through dialogDidClose, whose tag leads to buy() or
 * showBank(). Whether an ad is offered is settled on each appearance by a request event that is
 * answered through onEvent.
 */
#include "shop/HintItem.h"

#include "ads/AdPresenceRequest.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/ConfigAmounts.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "screens/AdHintListener.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/CommodityHint.h"
#include "shop/SpendCommodity.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"
#include "ui/ProgressBarWidget.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <fmt/format.h>

namespace {

constexpr const char* kHintNeedBuy = "event_artifact_need_buy_hint";
constexpr const char* kHintUse = "event_artifact_use_hint";
constexpr const char* kHintInappConfigChange = "event_inapp_config_change";
constexpr const char* kHintAdClicked = "event_ad_hint_clicked";

// Takes null so that refresh() can name parts that a layout does not have.
void showHintItemPart(Widget* widget, bool visible)
{
    if (widget != nullptr)
        widget->setVisible(visible);
}

} // namespace

HintItem::HintItem()
{
    AdHintListener::instance().setDelegate(nullptr);
}

HintItem::~HintItem() = default;

Commodity* HintItem::goods() const
{
    // Looked up on each call, so the item keeps no pointer that could outlive the good.
    return goodsName_.empty() ? nullptr : ScreenServices::commodity(goodsName_);
}

// Only an item without a price key gets the default. A key whose price cannot be read gives 0,
// which buy() refuses to sell for.
uint64_t HintItem::getPrice() const
{
    if (priceKey_.empty())
        return kDefaultPrice;
    uint64_t price = 0;
    return ConfigAmounts::readPrice(ScreenServices::config(), priceKey_, price) ? price : 0;
}

void HintItem::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    // The member is its own default, so a name set earlier survives a missing attribute.
    goodsName_ = xmlAttrString(element, "commodity", goodsName_);
    priceKey_ = xmlAttrString(element, "price", std::string());
    quantity_ = xmlAttrInt(element, "qty", static_cast<int>(kDefaultQuantity));
    // buy() casts the quantity to unsigned, where -1 would become 18446744073709551615, so values
    // of 0 or less are replaced here.
    if (quantity_ <= 0) {
        ofLog(OF_LOG_WARNING, "hint item %s: quantity %lld is not positive; %lld are sold", getName().c_str(),
              static_cast<long long>(quantity_), static_cast<long long>(kDefaultQuantity));
        quantity_ = kDefaultQuantity;
    }
    buyMessage_ = xmlAttrString(element, "msg_buy", std::string());
    noManaMessage_ = xmlAttrString(element, "msg_no_mana", std::string());
    description_ = xmlAttrString(element, "desc", std::string());
}

void HintItem::willAppear()
{
    Widget::willAppear();
    // Must come before isAdOfferAvailable() below, because the answer to its request arrives
    // through onEvent while the request is still being sent.
    subscribe(kEventAdPresenceResponse);
    for (const char* name : {"use", "use_d", "buy"})
        if (JButton* button = findChildAs<JButton>(name, true))
            button->setDelegate(this);
    if (Label* desc = findChildAs<Label>("desc", true))
        desc->setText(true, description_);
    const bool offer = isAdOfferAvailable();
    adShown_ = false;
    // In a layout without this panel the use buttons are left alone and adShown_ stays false,
    // whatever the offer says.
    if (Widget* panel = findChild("hint_for_ad_" + getName(), true)) {
        if (JButton* adButton = panel->findChildAs<JButton>("ad_button", true))
            adButton->setDelegate(this);
        for (const char* name : {"use", "use_d"}) {
            if (Widget* use = findChild(name, true)) {
                use->setVisible(!offer);
                use->setConditionVisible(!offer);
            }
        }
        panel->setVisible(offer);
        panel->setConditionVisible(offer);
        adShown_ = offer;
    }
    // The time left is never negative in refresh(), so -1 makes it write the timer text afresh.
    shownSeconds_ = -1;
    refresh();
    subscribe(kCommodityCgfChanged);
    subscribe(kHintInappConfigChange);
}

void HintItem::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

void HintItem::update(JTime elapsed)
{
    Widget::update(elapsed);
    Commodity* good = goods();
    // The countdown moves with the clock and not with an event, so it has to be redrawn each
    // frame.
    if (good != nullptr && good->isRecharging())
        refresh();
}

bool HintItem::isAdOfferAvailable()
{
    // The same key names a good and the ad hint: an item called "x" uses "hintx", and
    // buttonClicked builds the same tag. One or more of that good in stock rules the offer out; an
    // unknown good does not.
    const std::string key = "hint" + getName();
    Commodity* keyed = ScreenServices::commodity(key);
    if (keyed != nullptr && keyed->getAmount() >= 1)
        return false;
    if (!AdHintListener::instance().isAdHintAvailable(key))
        return false;
    AdPresenceRequest query;
    query.name = getName();
    // The request lives on this stack frame, so a listener must answer before the call returns and
    // must not keep the pointer. onEvent has copied the answer into adOffer_ by the time it is
    // read below.
    sendNamedEvent(kEventAdPresenceRequest, EventValue(), EventValue(&query));
    return adOffer_;
}

void HintItem::refresh()
{
    Commodity* good = goods();
    if (good == nullptr)
        return;
    const uint64_t count = good->getAmount();
    shownCount_ = count;
    if (Label* remain = findChildAs<Label>("remain", true)) {
        // A 64-bit count has at most 20 digits, so 24 bytes hold it with its end mark, which
        // format_to_n does not write itself.
        char number[24];
        *fmt::format_to_n(number, sizeof number - 1, "{}", count).out = '\0';
        // This runs each frame during a recharge, so an unchanged number is not written again. A
        // label that holds a text id is overwritten in any case.
        if (remain->isTextId() || remain->getText() != number)
            remain->setText(false, number);
    }
    showHintItemPart(findChild("use", true), count > 0);
    showHintItemPart(findChild("use_d", true), count == 0);
    showHintItemPart(findChild("use_disable", true), count == 0);
    Label* timer = findChildAs<Label>("timer", true);
    ProgressBarWidget* bar = findChildAs<ProgressBarWidget>("bar", true);
    auto* hint = dynamic_cast<CommodityHint*>(good);
    // The countdown shows only at a count of 0; a good that recharges with 1 left is drawn as a
    // normal stock.
    shownRecharging_ = hint != nullptr && count == 0 && good->isRecharging();
    if (shownRecharging_) {
        // Capped before the cast, since a larger unsigned time would turn negative. A recharge
        // time already past gives 0 seconds left.
        const int64_t next = static_cast<int64_t>(std::min<uint64_t>(hint->getNextRechargeTime(), INT64_MAX));
        const int64_t left = std::max<int64_t>(next - ScreenServices::currentTime(), 0);
        if (timer != nullptr) {
            if (left != shownSeconds_) {
                shownSeconds_ = left;
                timer->setText(false, formatTimeSpan(static_cast<long>(left), timer->getTextColor(), 0));
            }
            timer->setVisible(true);
        }
        showHintItemPart(findChild("text", true), false);
        if (bar != nullptr) {
            // With an interval of 600 and 150 seconds left the bar stands at 1 - 150/600 = 0.75.
            // An interval of 0 or less becomes 1 to keep the division valid, and min() holds the
            // bar at 0 when more time is left than one interval.
            int64_t interval = hint->getRechargeInterval();
            if (interval <= 0)
                interval = 1;
            bar->setValue(1.0 - static_cast<double>(std::min(left, interval)) / static_cast<double>(interval));
        }
        showHintItemPart(findChild("border_enable", true), true);
        showHintItemPart(findChild("border_disable", true), true);
    } else {
        showHintItemPart(timer, false);
        // Forgetting the shown second makes the next recharge write its text even if it starts at
        // the same value.
        shownSeconds_ = -1;
        showHintItemPart(findChild("text", true), true);
        // The test spares a bar that is already full from having its crops reset on each refresh.
        if (bar != nullptr && bar->getValue() != bar->getMax()) {
            bar->setValue(bar->getMax());
            bar->resetCrops();
        }
        showHintItemPart(findChild("border_enable", true), count > 0);
        showHintItemPart(findChild("border_disable", true), count == 0);
    }
}

void HintItem::buttonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    const std::string& name = button->getName();
    if (name == "use") {
        sendNamedEvent(kHintUse, EventValue(static_cast<Widget*>(this)), EventValue(goodsName_));
    } else if (name == "buy" || name == "use_d") {
        sendNamedEvent(kHintNeedBuy, EventValue(static_cast<Widget*>(this)), EventValue(this));
    } else if (name.find("ad_button") != std::string::npos) {
        const std::string tag = "hint" + getName();
        sendNamedEvent(kHintAdClicked, EventValue(), EventValue(tag));
    }
}

void HintItem::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr)
        return;
    // Handled before the result is looked at, so this box goes on the same way whichever button
    // closed it.
    if (tag == kNoStoreTag) {
        // Asking again only makes sense once the store can sell; otherwise
        // the same box would come back without end.
        Config* config = ScreenServices::config();
        Device* device = Device::instance();
        if (config != nullptr && config->getBool(cfgkey::steam_inapp_enable) && device != nullptr &&
            device->hasInAppSupport())
            sendNamedEvent(kHintNeedBuy, EventValue(static_cast<Widget*>(this)), EventValue(this));
        refresh();
        sendNamedEvent(kHintInappConfigChange, EventValue(static_cast<Widget*>(this)));
        return;
    }
    // Only the left button agrees; any other result buys nothing and opens nothing.
    if (box->getResult() != JMessageBox::kResultLeft)
        return;
    if (tag == kBuyTag)
        buy();
    else if (tag == kBankTag)
        showBank();
}

bool HintItem::onEvent(const Event& event)
{
    if (event.name == kCommodityCgfChanged || event.name == kHintInappConfigChange) {
        refresh();
    } else if (event.name == kEventAdPresenceResponse) {
        if (const AdPresenceRequest* query = event.data.object<AdPresenceRequest>())
            if (query->name == getName())
                adOffer_ = query->available;
    }
    return false;
}

bool HintItem::buy()
{
    Commodity* good = goods();
    // No price sells nothing (never a hint for nothing).
    const uint64_t price = getPrice();
    if (good == nullptr || price == 0)
        return false;
    // Payment comes first: the hints are added only once the mana has been spent, and a refused
    // payment leads to the bank with nothing granted.
    if (!spendCommodity(ScreenServices::commodity("mana"), price)) {
        showBank();
        return false;
    }
    good->add(static_cast<uint64_t>(quantity_), false);
    refresh();
    return true;
}

void HintItem::showBank()
{
    CommandDispatcher::instance().dispatch(Command("show_bank", {"crossfade"}, ""));
}

std::string HintItem::formatBuyMessage() const
{
    ScreenServices* services = ScreenServices::instance();
    // Without the services the message from the layout serves as the format itself.
    std::string format = services != nullptr ? services->localize(buyMessage_) : buyMessage_;
    return formatText(format, static_cast<uint64_t>(quantity_));
}

void HintItem::describe(std::string& out) const
{
    Widget::describe(out);
    // The count and the recharge flag are those of the last refresh(), so the text tells what the
    // item shows and not what the good holds at this moment.
    out += fmt::format(" good={} remain={} recharging={} ad={}", goodsName_, shownCount_, shownRecharging_ ? 1 : 0,
                       adShown_ ? 1 : 0);
}
