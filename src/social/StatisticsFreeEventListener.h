#pragma once

#include "core/Singleton.h"
#include "social/IStatisticsEventListener.h"

class StatisticsManager;

// On free builds (game type 1): reports the early discovery milestones of the
// main package chain (6 to 10 and 15 opened elements) as
// "STAT_ELEMENT_DISCOVERED".
class StatisticsFreeEventListener : public Singleton<StatisticsFreeEventListener>, public IStatisticsEventListener {
public:
    ~StatisticsFreeEventListener() override = default;
    bool onEvent(const Event& event) override;
    void attach(StatisticsManager* sink) override;
    void detach(StatisticsManager* sink) override;

private:
    friend class Singleton<StatisticsFreeEventListener>;
    StatisticsFreeEventListener() = default;

    StatisticsManager* sink_ = nullptr;
};
