#pragma once

#include "core/JTime.h"

#include <cstdint>
#include <map>

class TimerListener;

// The frame-driven timer service: at most one timer per listener, advanced by
// `update` once per frame. Main thread only. Listeners are not owned; one that
// is destroyed cancels its timer first.
class SchedulerTime {
public:
    struct TimerData {
        JTime accumulated;  // gathered since made or last fired, less the periods taken off
        JTime period;
        int32_t repeat = 0;  // firings left; -1 forever
        TimerListener* listener = nullptr;  // null: cancelled, removed by its next visit
    };

    SchedulerTime() = default;
    virtual ~SchedulerTime();
    SchedulerTime(const SchedulerTime&) = delete;
    SchedulerTime& operator=(const SchedulerTime&) = delete;

    // Adds a timer unless the listener has one already (which then stays as it
    // is). A negative count repeats forever; 0 and 1 fire once; n fires n times.
    void schedule(TimerListener* listener, int repeat, float periodSeconds);
    // The listener's timer never fires again.
    void cancel(TimerListener* listener);
    // Adds the frame time to every timer and fires each due one once.
    void update(const JTime& frameTime);

    // The listener's live timer, or null.
    const TimerData* timer(const TimerListener* listener) const;

private:
    // Ordered by pointer value: the order in which an update visits the timers.
    std::map<const TimerListener*, TimerData> timers_;
    bool updating_ = false;
};
