#include "core/SchedulerTime.h"

#include "core/TimerListener.h"

SchedulerTime::~SchedulerTime() = default;

void SchedulerTime::schedule(TimerListener* listener, int repeat, float periodSeconds)
{
    if (!listener)
        return;
    TimerData& timer = timers_[listener];
    // A timer cancelled during this update counts as none: it is replaced by a
    // fresh one, so a listener can restart its own timer from `onTimer`.
    if (timer.listener)
        return;
    timer.accumulated = JTime::zero;
    timer.period = JTime::fromSeconds(periodSeconds);
    timer.repeat = repeat < 0 ? -1 : repeat;
    timer.listener = listener;
}

void SchedulerTime::cancel(TimerListener* listener)
{
    auto found = timers_.find(listener);
    if (!listener || found == timers_.end())
        return;
    if (updating_)
        found->second.listener = nullptr;  // the running update removes it when it gets there
    else
        timers_.erase(found);
}

void SchedulerTime::update(const JTime& frameTime)
{
    // A nested update from a callback would erase entries under the outer walk.
    if (updating_)
        return;
    updating_ = true;
    auto it = timers_.begin();
    while (it != timers_.end()) {
        TimerData& timer = it->second;
        if (!timer.listener) {
            it = timers_.erase(it);
            continue;
        }
        timer.accumulated += frameTime;
        if (timer.accumulated < timer.period) {
            ++it;
            continue;
        }
        const JTime elapsed = timer.accumulated;
        timer.accumulated -= timer.period;
        if (timer.repeat > 0)
            --timer.repeat;
        TimerListener* listener = timer.listener;
        // Step past (or drop) the entry first: the callback may schedule or cancel anything.
        if (timer.repeat == 0)
            it = timers_.erase(it);
        else
            ++it;
        listener->onTimer(elapsed);
    }
    updating_ = false;
}

const SchedulerTime::TimerData* SchedulerTime::timer(const TimerListener* listener) const
{
    auto found = timers_.find(listener);
    return found != timers_.end() && found->second.listener ? &found->second : nullptr;
}
