/*
 * Shows one hint good: how many are owned, a recharge countdown when there are none, and an ad
 * offer. willAppear() looks up the parts, wires the buttons and decides about the ad panel;
 * update() then calls refresh() each time, which picks showTimer() or showPlain() from the good's
 * current state. The fields for the shown count, time and view remember what was last written, so
 * that the labels are set only when something changed. buttonClicked() turns a click into a
 * delegate call, a trip to the shop or an ad event.
 */
#include "screens/StaticHintItem.h"

#include "ads/AdPresenceRequest.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "core/XmlUtils.h"
#include "screens/AdHintListener.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/CommodityHint.h"
#include "ui/JButton.h"
#include "ui/Label.h"
#include "ui/ProgressBarWidget.h"

#include <cctype>
#include <cstdlib>

#include <fmt/format.h>

namespace {

Commodity* hintItemGood(const std::string& name)
{
    return !name.empty() ? ScreenServices::commodity(name) : nullptr;
}

void showHintPart(Widget* widget, bool visible)
{
    if (widget != nullptr)
        widget->setVisible(visible);
}

// The level at the start of a widget name; 0 when it does not start with a
// non-zero number.
int hintLevelOf(const Widget* widget)
{
    if (widget == nullptr)
        return 0;
    const std::string& name = widget->getName();
    // The digit test turns away signs and spaces that atoi would accept: "2" and "2_row" give 2,
    // "hint2" and "-2" give 0.
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
        return 0;
    return std::atoi(name.c_str());
}

} // namespace

StaticHintItem::StaticHintItem() = default;

StaticHintItem::~StaticHintItem() = default;

void StaticHintItem::findParts()
{
    goodsName_ = goodsName();
    useEnable_.reset(findChildAs<JButton>("use_enable", true));
    useDisable_.reset(findChildAs<JButton>("use_disable", true));
    disableText_.reset(useDisable_ ? useDisable_->findChild("text", false) : nullptr);
    buy_.reset(findChildAs<JButton>("buy", true));
    adPanel_.reset(findChild("hint_for_ad_" + getName(), true));
    iconOn_.reset(findChild("icon_on", true));
    iconOff_.reset(findChild("icon_off", true));
    remain_.reset(findChildAs<Label>("remain", true));
    time_.reset(findChildAs<Label>("time", true));
    bar_.reset(findChildAs<ProgressBarWidget>("bar", true));
    // Values that no real count, time or view has, so the first refresh() after a lookup writes
    // the labels and sets the bar.
    shownCount_ = -1;
    shownRemaining_ = -1;
    shown_ = Shown::Unknown;
}

void StaticHintItem::willAppear()
{
    Widget::willAppear();
    findParts();
    for (JButton* button : {useEnable_.get(), useDisable_.get(), buy_.get()})
        if (button != nullptr)
            button->setDelegate(this);
    const bool offer = isAdOfferAvailable();
    adShown_ = false;
    if (Widget* panel = adPanel_.get()) {
        if (JButton* adButton = panel->findChildAs<JButton>("ad_button", true))
            adButton->setDelegate(this);
        // With an offer the panel takes the place of both use buttons. refresh() sets their
        // visible flag again from the count, but leaves the condition flag as chosen here.
        for (Widget* use : {static_cast<Widget*>(useEnable_.get()), static_cast<Widget*>(useDisable_.get())}) {
            if (use != nullptr) {
                use->setVisible(!offer);
                use->setConditionVisible(!offer);
            }
        }
        panel->setVisible(offer);
        panel->setConditionVisible(offer);
        adShown_ = offer;
    }
    refresh();
}

void StaticHintItem::update(JTime elapsed)
{
    Widget::update(elapsed);
    refresh();
}

bool StaticHintItem::isAdOfferAvailable()
{
    Commodity* good = hintItemGood(goodsName());
    if (good != nullptr && good->getAmount() > 0)
        return false;
    if (!AdHintListener::instance().isAdHintAvailable(goodsName()))
        return false;
    AdPresenceRequest query;
    // The query lives on the stack, so a listener may use the pointer only during the call; the
    // answer is read from adOffer_, which has to be set by the time sendNamedEvent() returns.
    query.name = getName();
    sendNamedEvent(kEventAdPresenceRequest, EventValue(), EventValue(&query));
    return adOffer_;
}

void StaticHintItem::refresh()
{
    Commodity* good = hintItemGood(goodsName_);
    const uint64_t amount = good != nullptr ? good->getAmount() : 0;
    // Capped so that a huge unsigned amount cannot turn negative, which would show neither use
    // button and could equal the -1 of shownCount_.
    const int64_t count = amount > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(amount);
    showHintPart(useEnable_.get(), count > 0);
    showHintPart(useDisable_.get(), count == 0);
    if (Label* remain = remain_.get(); remain != nullptr && count != shownCount_) {
        shownCount_ = count;
        remain->setText(false, std::to_string(count));
    }
    // The countdown needs all three: none left, a good that is recharging, and one that is a
    // CommodityHint. Otherwise the plain view is shown.
    auto* hint = count == 0 && good != nullptr && good->isRecharging() ? dynamic_cast<CommodityHint*>(good) : nullptr;
    if (hint != nullptr) {
        // Before the goods' first update the next time is 0, and once the
        // countdown has run out it lies in the past: both count as 0 left.
        const int64_t next = static_cast<int64_t>(hint->getNextRechargeTime());
        const int64_t remaining = next - commodityNow();
        showTimer(remaining > 0 ? remaining : 0, hint->getRechargeInterval());
    } else {
        showPlain(count > 0);
    }
}

void StaticHintItem::showTimer(int64_t remaining, int64_t interval)
{
    showHintPart(disableText_.get(), false);
    showHintPart(iconOn_.get(), true);
    showHintPart(iconOff_.get(), true);
    showHintPart(time_.get(), true);
    // The text is rewritten when the time changes or the timer view has just come up; shown_ is
    // therefore updated only at the end.
    if (Label* time = time_.get(); time != nullptr && (remaining != shownRemaining_ || shown_ != Shown::Timer))
        time->setText(false, formatTimeSpan(static_cast<long>(remaining), time->getTextColor(), 0));
    shownRemaining_ = remaining;
    // The share of the wait already over: 30 left of 120 gives 0.75. An interval of 0 would divide
    // by zero and counts as full.
    if (ProgressBarWidget* bar = bar_.get())
        bar->setValue(interval != 0 ? 1.0 - static_cast<double>(remaining) / static_cast<double>(interval) : 1.0);
    shown_ = Shown::Timer;
}

void StaticHintItem::showPlain(bool owned)
{
    showHintPart(disableText_.get(), true);
    showHintPart(iconOn_.get(), owned);
    showHintPart(iconOff_.get(), !owned);
    showHintPart(time_.get(), false);
    // Only the change into this view fills the bar and clears its crops; while the view stays, the
    // bar is left alone.
    if (shown_ != Shown::Plain) {
        if (ProgressBarWidget* bar = bar_.get()) {
            bar->setValue(bar->getMax());
            bar->resetCrops();
        }
    }
    shown_ = Shown::Plain;
}

void StaticHintItem::buttonClicked(JButton* button)
{
    if (delegate_.get() == nullptr || button == nullptr || button->getParent() == nullptr)
        return;
    Widget* parent = button->getParent();
    // The level comes from the button's parent or, failing that, its grandparent, so a button may
    // sit directly in the numbered widget or one panel deeper.
    int level = hintLevelOf(parent);
    if (level == 0)
        level = hintLevelOf(parent->getParent());
    if (level == 0)
        return;
    const std::string& name = button->getName();
    if (name == "use_enable") {
        delegate_->onHintChosen(level);
    } else if (name == "buy" || name == "use_disable") {
        // The scroll request is queued before the layout changes, so it is already waiting when
        // the shop opens; level 2 asks for "hint2".
        Json message("{}");
        message.add("scrollID", JSON_STRING).setString("scroll_field");
        message.add("itemID", JSON_STRING).setString("hint" + std::to_string(level));
        ScreenServices::addMessage(kScrollList, message.toString(""));
        if (ScreenServices* services = ScreenServices::instance())
            services->changeLayout("Shop", "");
    } else if (name.find("ad_button") != std::string::npos) {
        const std::string tag = "hint" + getName();
        sendNamedEvent(kEventAdClicked, EventValue(), EventValue(tag));
    }
}

void StaticHintItem::describe(std::string& out) const
{
    Widget::describe(out);
    const JButton* use = useEnable_.get() != nullptr && useEnable_->isVisible() ? useEnable_.get() : useDisable_.get();
    // A shownCount_ of -1 means that no count has been written yet, and prints as 0.
    out += fmt::format(" level={} count={} ad={}", getName(), shownCount_ < 0 ? 0 : shownCount_, adShown_ ? 1 : 0);
    if (use != nullptr && use->isVisible()) {
        const std::string rect = screenRectText(*use);
        // screenRectText gives " screen=x,y,w,h".
        out += " use=" + rect.substr(rect.find('=') + 1);
    }
    if (adShown_ && adPanel_.get() != nullptr) {
        const JButton* adButton = adPanel_.get()->findChildAs<JButton>("ad_button", true);
        if (adButton != nullptr && adButton->isVisible()) {
            const std::string rect = screenRectText(*adButton);
            out += " adbutton=" + rect.substr(rect.find('=') + 1);
        }
    }
}
