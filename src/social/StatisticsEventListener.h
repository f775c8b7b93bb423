#pragma once

#include "core/EventValue.h"
#include "core/Singleton.h"
#include "social/IStatisticsEventListener.h"

#include <map>
#include <string>

class StatisticsManager;

// Turns named game events into statistics: each event name of its table has
// a handler that picks the statistics name and derives the amount from the
// event's sender and data. Handlers keep no state and do nothing without a
// sink. "event_common_send_stat_cstring" (sender: the statistics name, data:
// the amount or nothing) is the generic path for any part's own statistics.
// Runs on the thread that sends each event.
class StatisticsEventListener : public Singleton<StatisticsEventListener>, public IStatisticsEventListener {
public:
    using Handler = void (*)(const EventValue& sender, const EventValue& data, StatisticsManager* sink);

    ~StatisticsEventListener() override = default;
    bool onEvent(const Event& event) override;
    void attach(StatisticsManager* sink) override;
    void detach(StatisticsManager* sink) override;
    StatisticsManager* getSink() const { return sink_; }

private:
    friend class Singleton<StatisticsEventListener>;
    StatisticsEventListener() = default;
    void fillTable();

    std::map<std::string, Handler> handlers_;
    StatisticsManager* sink_ = nullptr;
};
