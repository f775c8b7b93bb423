/*
 * Keeps a repeating timer on one scheduler and passes its ticks to the game flow.
 */
#include "model/Pentagram.h"

#include "core/SchedulerTime.h"
#include "model/GameFlow.h"

Pentagram::~Pentagram()
{
    if (scheduler_ != nullptr)
        scheduler_->cancel(this);
}

void Pentagram::start(SchedulerTime& scheduler)
{
    // `scheduler_` remembers one scheduler, so the old timer must be cancelled before the pointer
    // changes.
    if (scheduler_ != nullptr && scheduler_ != &scheduler)
        scheduler_->cancel(this);
    scheduler_ = &scheduler;
    scheduler.schedule(this, -1, kPeriodSeconds);
}

void Pentagram::onTimer(const JTime&)
{
    // Only the light editions have light to regenerate.
    if (GameFlow::isLightEdition())
        flow_.regenerateLight();
}
