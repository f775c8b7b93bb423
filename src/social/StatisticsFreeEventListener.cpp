/*
 * Sends the number of opened elements in the main chain to the statistics sink at its milestones:
 * attach subscribes to the discovery event, onEvent gets the count from the game flow, and detach
 * ends both.
 */
#include "social/StatisticsFreeEventListener.h"

#include "core/Device.h"
#include "core/Event.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "social/StatisticsManager.h"

#include <string>

namespace {

const char* const kElementDiscovered = "event_element_discovered";

bool isMilestone(size_t count)
{
    return (count >= 6 && count <= 10) || count == 15;
}

} // namespace

void StatisticsFreeEventListener::attach(StatisticsManager* sink)
{
    // A null sink keeps the one attached before, so such a call only renews the subscription.
    if (sink != nullptr)
        sink_ = sink;
    Device* device = Device::instance();
    if (sink_ == nullptr || device == nullptr || device->getGameType() != Device::GAME_TYPE_FREE)
        return;
    // Old subscriptions go first, so attaching twice does not handle an event twice.
    unsubscribeAll();
    subscribe(kElementDiscovered);
}

void StatisticsFreeEventListener::detach(StatisticsManager* sink)
{
    if (sink_ != sink)
        return;
    sink_ = nullptr;
    unsubscribeAll();
}

bool StatisticsFreeEventListener::onEvent(const Event& event)
{
    if (sink_ == nullptr || event.name != kElementDiscovered)
        return false;
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return false;
    const size_t count = flow->countMainChainElements(std::string(), true).first;
    if (isMilestone(count))
        sink_->sendEvent("STAT_ELEMENT_DISCOVERED", std::to_string(count));
    return false;
}
