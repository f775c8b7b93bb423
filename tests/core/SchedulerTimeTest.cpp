/*
 * Drives timers by hand with made-up update steps, so no test depends on the real clock. A
 * listener notes the elapsed time of each firing and can then run an action, which lets the tests
 * cancel or schedule timers in the middle of an update. The scheduler's own record of a timer is
 * read between updates to check the repeat count, the period and the time carried over.
 */
#include "core/JTime.h"
#include "core/SchedulerTime.h"
#include "core/TimerListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class Ticker : public TimerListener {
public:
    void onTimer(const JTime& elapsed) override
    {
        // The firing is noted before the action runs, so it counts even when the action cancels
        // this timer.
        fired.push_back(elapsed.milliseconds());
        if (action)
            action();
    }
    std::vector<double> fired;
    std::function<void()> action;
};

JTime ms(double value)
{
    return JTime::fromMilliseconds(value);
}

} // namespace

TEST(JTime, ConversionsAndArithmetic)
{
    EXPECT_DOUBLE_EQ(JTime::fromSeconds(0.2).milliseconds(), 200.0);
    EXPECT_DOUBLE_EQ(ms(1500).seconds(), 1.5);
    EXPECT_EQ(JTime::zero.milliseconds(), 0.0);
    EXPECT_EQ(JTime().milliseconds(), 0.0);
    // The steps work out as (100 + 50 - 30) / 2 = 60 ms.
    JTime t = ms(100);
    t += ms(50);
    t -= ms(30);
    t /= 2;
    EXPECT_EQ(t, ms(60));
    EXPECT_EQ(-t, ms(-60));
    EXPECT_EQ(t * 2, 2 * t);
    EXPECT_EQ(t / 3, ms(20));
    EXPECT_DOUBLE_EQ(ms(30).ratio(ms(120)), 0.25);
    EXPECT_TRUE(ms(1) < ms(2) && ms(2) <= ms(2) && ms(3) > ms(2) && ms(2) >= ms(2) && ms(1) != ms(2));
}

TEST(SchedulerTime, RepeatCounts)
{
    struct Case {
        int repeat;
        int firings;  // within ten due updates
        int kept;     // count left after the first firing, -2 when gone
    };
    // Repeat counts 0 and 1 both give a single firing and then drop the timer. A count of 3 has 2
    // left after the first firing, and -5 is kept as -1, which does not run down.
    const Case cases[] = {{0, 1, -2}, {1, 1, -2}, {3, 3, 2}, {-5, 10, -1}};
    for (const Case& c : cases) {
        SchedulerTime scheduler;
        Ticker ticker;
        // The period is given in seconds, so 1.0 falls due on each 1000 ms update below.
        scheduler.schedule(&ticker, c.repeat, 1.0f);
        scheduler.update(ms(1000));
        const SchedulerTime::TimerData* timer = scheduler.timer(&ticker);
        // A lookup gives null once the timer is gone; -2 stands for that because -1 already means
        // endless.
        EXPECT_EQ(timer ? timer->repeat : -2, c.kept) << c.repeat;
        for (int i = 1; i < 10; ++i)
            scheduler.update(ms(1000));
        EXPECT_EQ(static_cast<int>(ticker.fired.size()), c.firings) << c.repeat;
    }
}

TEST(SchedulerTime, AccumulatesAndCarriesTheRest)
{
    SchedulerTime scheduler;
    Ticker ticker;
    scheduler.schedule(&ticker, -1, 2.0f);
    // Three steps make 1500 ms, short of the 2000 ms period; the fourth reaches it exactly and
    // fires.
    for (int i = 0; i < 3; ++i)
        scheduler.update(ms(500));
    EXPECT_TRUE(ticker.fired.empty());
    scheduler.update(ms(500));
    EXPECT_EQ(ticker.fired, (std::vector<double>{2000}));

    SchedulerTime late;
    Ticker slow;
    late.schedule(&slow, -1, 2.0f);
    // One update fires a timer at most once, even when two periods have passed. The listener is
    // told the full 5000 ms, and 5000 - 2000 = 3000 ms is carried over. The next 10 ms makes 3010,
    // which fires again and leaves 1010; a further 10 ms makes 1020, which is not enough.
    late.update(ms(5000));
    EXPECT_EQ(slow.fired, (std::vector<double>{5000}));
    EXPECT_EQ(late.timer(&slow)->accumulated, ms(3000));
    late.update(ms(10));
    EXPECT_EQ(slow.fired, (std::vector<double>{5000, 3010}));
    EXPECT_EQ(late.timer(&slow)->accumulated, ms(1010));
    late.update(ms(10));
    EXPECT_EQ(slow.fired.size(), 2u);

    // Scheduling again leaves the running timer as it was.
    late.schedule(&slow, 3, 0.5f);
    const SchedulerTime::TimerData* timer = late.timer(&slow);
    EXPECT_EQ(timer->period, ms(2000));
    EXPECT_EQ(timer->repeat, -1);
    EXPECT_EQ(timer->accumulated, ms(1020));

    // A period of 0 fires on every update; a null listener is ignored.
    SchedulerTime zero;
    Ticker eager;
    zero.schedule(&eager, -1, 0.0f);
    zero.schedule(nullptr, -1, 0.0f);
    zero.update(ms(0));
    zero.update(ms(0));
    EXPECT_EQ(eager.fired.size(), 2u);
}

TEST(SchedulerTime, CancelAndRestartFromCallbacks)
{
    SchedulerTime scheduler;
    Ticker tickers[3];  // one array: the update visits them in this order
    for (Ticker& t : tickers)
        scheduler.schedule(&t, -1, 1.0f);

    // The first cancels the third before its visit; the second cancels itself.
    tickers[0].action = [&] { scheduler.cancel(&tickers[2]); };
    tickers[1].action = [&] { scheduler.cancel(&tickers[1]); };
    scheduler.update(ms(1000));
    scheduler.update(ms(1000));
    // The first ticker fires in both updates, the second only in the one where it cancels itself,
    // and the third not at all.
    EXPECT_EQ(tickers[0].fired.size(), 2u);
    EXPECT_EQ(tickers[1].fired.size(), 1u);
    EXPECT_TRUE(tickers[2].fired.empty());
    EXPECT_EQ(scheduler.timer(&tickers[2]), nullptr);

    // Cancel then schedule inside its own callback: one fresh timer with the new period.
    SchedulerTime restart;
    Ticker self;
    restart.schedule(&self, -1, 1.0f);
    self.action = [&] {
        restart.cancel(&self);
        restart.schedule(&self, 2, 3.0f);
        self.action = nullptr;
    };
    // The old timer would have carried 500 ms over, but the fresh one starts from zero with its
    // full count of 2.
    restart.update(ms(1500));
    ASSERT_NE(restart.timer(&self), nullptr);
    EXPECT_EQ(restart.timer(&self)->accumulated, JTime::zero);
    EXPECT_EQ(restart.timer(&self)->period, ms(3000));
    EXPECT_EQ(restart.timer(&self)->repeat, 2);
    // The total stops 1 ms short of the new period, so only the following 1 ms step brings the
    // second firing.
    restart.update(ms(2999));
    EXPECT_EQ(self.fired.size(), 1u);
    restart.update(ms(1));
    EXPECT_EQ(self.fired, (std::vector<double>{1500, 3000}));

    // A listener whose timer ran out may schedule again from its callback.
    SchedulerTime once;
    Ticker again;
    once.schedule(&again, 0, 1.0f);
    again.action = [&] { once.schedule(&again, 0, 2.0f); };
    once.update(ms(1000));
    // The spent timer does not block the new one, unlike a running timer, which would have kept
    // its old period.
    EXPECT_EQ(once.timer(&again)->period, ms(2000));

    // Outside an update, cancel removes at once.
    once.cancel(&again);
    once.cancel(nullptr);
    EXPECT_EQ(once.timer(&again), nullptr);
}
