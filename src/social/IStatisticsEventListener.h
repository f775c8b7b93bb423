#pragma once

#include "core/EventListener.h"

class StatisticsManager;

// A listener that turns game events into statistics events for a sink.
class IStatisticsEventListener : public EventListener {
public:
    // A non-null sink replaces the stored one and the subscriptions are made
    // afresh; a null sink keeps the stored one.
    virtual void attach(StatisticsManager* sink) = 0;
    // Forgets the sink when it is this one (its owner is going) and leaves
    // every list.
    virtual void detach(StatisticsManager* sink) = 0;
};
