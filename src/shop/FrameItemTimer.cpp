/*
 * Two paths drive the countdown. The good's trade terms switch it on or off on appearing and on
 * the followed event, and the per-frame update then rewrites the time until none is left. running_
 * joins the two, since update() looks at the time only while it is set. Loading stores just the
 * names; the good and the label are looked up on each appearance.
 */
#include "shop/FrameItemTimer.h"

#include "core/Event.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/CommodityFrame.h"
#include "ui/Label.h"

#include <cstdint>
#include <string>

#include <fmt/format.h>

void FrameItemTimer::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    goodName_ = xmlAttrString(element, "commodity", std::string());
    eventName_ = xmlAttrString(element, "event", std::string());
}

void FrameItemTimer::willAppear()
{
    Widget::willAppear();
    // A good of another class casts to null just like an absent one, and the label then stays
    // hidden.
    good_ = dynamic_cast<CommodityFrame*>(goodName_.empty() ? nullptr : ScreenServices::commodity(goodName_));
    timeLabel_ = findChildAs<Label>("time", true);
    running_ = false;
    // updateTime() writes only values above 0, so -1 matches none of them and the first step
    // writes the text.
    shownSeconds_ = -1;
    if (timeLabel_ != nullptr)
        timeLabel_->setVisible(false);
    refreshState();
    // Without an event name the good's state is asked only on appearing.
    if (!eventName_.empty())
        subscribe(eventName_);
}

void FrameItemTimer::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

void FrameItemTimer::update(JTime elapsed)
{
    Widget::update(elapsed);
    if (running_)
        updateTime();
}

bool FrameItemTimer::onEvent(const Event& event)
{
    // Both sides are compared as Commodity pointers, so events about other goods under the same
    // name are passed over.
    if (event.name == eventName_ && good_ != nullptr &&
        event.sender.object<Commodity>() == static_cast<Commodity*>(good_))
        refreshState();
    return false;
}

void FrameItemTimer::refreshState()
{
    if (good_ == nullptr)
        return;
    float factor = 1.0f;
    uint64_t unit = 1;
    const CommodityTradeMode mode = good_->getTradeTerms(factor, unit);
    running_ = mode == CommodityTradeMode::Sell || mode == CommodityTradeMode::Held;
    if (timeLabel_ != nullptr)
        timeLabel_->setVisible(running_);
}

void FrameItemTimer::updateTime()
{
    const int64_t left = good_ != nullptr ? good_->getSecondsLeft() : 0;
    if (left <= 0) {
        running_ = false;
        shownSeconds_ = -1;
        if (timeLabel_ != nullptr)
            timeLabel_->setVisible(false);
        return;
    }
    // The text changes at most once a second (the blinking colon is drawn by
    // the label's colour runs), so an unchanged second writes nothing.
    if (timeLabel_ == nullptr || left == shownSeconds_)
        return;
    shownSeconds_ = left;
    timeLabel_->setText(false, formatTimeSpan(static_cast<long>(left), timeLabel_->getTextColor(), 0));
}

void FrameItemTimer::describe(std::string& out) const
{
    Widget::describe(out);
    out += fmt::format(" good={} running={}", goodName_, running_ ? 1 : 0);
}
