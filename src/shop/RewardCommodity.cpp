/*
 * Counts a named event while the widget is on screen and pays out a good when the count reaches a
 * threshold. The layout names the good and the event, from which the configuration key is built.
 * Appearing reads the count back under that key and subscribes; disappearing unsubscribes.
 * Appearing and each counted event both end in checkReward, the one place that grants, resets and
 * saves.
 */
#include "shop/RewardCommodity.h"

#include "core/Config.h"
#include "core/Event.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"

#include <cstdint>
#include <string>

#include <fmt/format.h>

void RewardCommodity::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    commodityName_ = xmlAttrString(element, "commodity", commodityName_);
    eventName_ = xmlAttrString(element, "event", eventName_);
    qty_ = xmlAttrInt(element, "qty", qty_);
    num_ = xmlAttrInt(element, "num", num_);
    countKey_ = fmt::format("reward_{}_{}_count", commodityName_, eventName_);
}

void RewardCommodity::willAppear()
{
    Widget::willAppear();
    Config* config = ScreenServices::config();
    count_ = config != nullptr && !countKey_.empty() ? static_cast<int32_t>(config->getUInt(countKey_)) : 0;
    // Checked at once because a restored count may already reach the threshold, for instance after
    // the layout lowered it.
    checkReward();
    if (!eventName_.empty())
        subscribe(eventName_);
}

void RewardCommodity::willDisappear()
{
    unsubscribeAll();
    Widget::willDisappear();
}

bool RewardCommodity::onEvent(const Event& event)
{
    if (!eventName_.empty() && event.name == eventName_) {
        ++count_;
        checkReward();
    }
    return false;
}

void RewardCommodity::checkReward()
{
    if (num_ != 0 && count_ >= num_) {
        // A quantity below 1 would reach the good as a huge unsigned amount.
        Commodity* good = commodityName_.empty() ? nullptr : ScreenServices::commodity(commodityName_);
        if (good != nullptr && qty_ > 0)
            good->add(static_cast<uint64_t>(qty_), false);
        // A surplus is dropped: a restored 7 with num 5 pays once and restarts at 0.
        count_ = 0;
    }
    Config* config = ScreenServices::config();
    if (config != nullptr && !countKey_.empty())
        config->setInt(countKey_, count_);
}

void RewardCommodity::describe(std::string& out) const
{
    Widget::describe(out);
    out += fmt::format(" count={}", count_);
}
