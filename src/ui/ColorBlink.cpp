/*
 * Works out a blinking colour on request, with start setting the state and currentColor moving it
 * on by the elapsed time the caller has added.
 */
#include "ui/ColorBlink.h"

namespace {

// Channel by channel from `from` to `to` by t in [0, 1], truncated.
uint32_t blendColorChannels(uint32_t from, uint32_t to, double t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double a = static_cast<double>((from >> shift) & 0xFFu);
        const double b = static_cast<double>((to >> shift) & 0xFFu);
        const double value = a + (b - a) * t;
        out |= static_cast<uint32_t>(value) << shift;
    }
    return out;
}

} // namespace

void ColorBlink::start()
{
    blinkColor = 0xFFFF0000u;
    halfPeriods = 3;
    duration = JTime::fromSeconds(1.5);
    elapsed = JTime::zero;
    done = 0;
    active = true;
}

uint32_t ColorBlink::currentColor(uint32_t base)
{
    if (!active)
        return base;
    if (halfPeriods <= 0 || duration <= JTime::zero) {
        active = false;
        return base;
    }
    // With the values from start this is 500 ms; at 600 ms elapsed, done becomes 1 and 100 ms
    // remain, so t is 0.2 on the way from base to blink colour.
    const JTime period = duration / halfPeriods;
    if (elapsed >= period) {
        elapsed -= period;
        ++done;
        if (done >= halfPeriods) {
            active = false;
            return base;
        }
    }
    double t = elapsed.ratio(period);
    // A call takes off one half-period at most, so after a long frame more than one can remain.
    if (t > 1.0)
        t = 1.0;
    return done % 2 == 0 ? blendColorChannels(blinkColor, base, t) : blendColorChannels(base, blinkColor, t);
}
