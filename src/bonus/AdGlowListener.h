#pragma once

#include "core/EventListener.h"

#include <cstdint>

// Adds the light a watched rewarded video earned ("event_ad_glow_return" with
// the data "glow:N"), whether or not the light box is still open. One per
// process, created by the first light box shown and kept until the end.
class AdGlowListener : public EventListener {
public:
    static constexpr const char* kTagPrefix = "glow:";

    static AdGlowListener& instance();

    // Consumes "event_ad_glow_return".
    bool onEvent(const Event& event) override;

    // The power after adding N increments: the sum in 64 bits, held at the
    // largest value (the game flow stores at most the maximum); N <= 0 adds
    // nothing.
    static uint64_t addUnits(uint64_t power, int64_t units, uint64_t increment);
    // Adds the light through the game flow (the light editions only store it).
    static void addLight(int64_t units);
    // Asks the ad manager whether a video for "glow" is ready; the answer
    // reaches the open light box.
    static void requestPresence();

private:
    AdGlowListener();
};
