#pragma once

#include "core/Json.h"

#include <cstdint>
#include <memory>

// A custom shop bonus the bonus checker is checking: its description (the
// configuration value, parsed), when it was added and its check state.
struct CustomBonusEntry {
    // Idle: the next qualifying event examines it.
    static constexpr int kIdle = 0;
    // Waiting for the social manager's answer (until the next reload).
    static constexpr int kWaiting = 1;
    // A handler's check is in flight; idle again once `addTime` has passed.
    static constexpr int kChecking = 3;

    std::unique_ptr<Json> description;
    uint64_t addTime = 0;
    int state = kIdle;
};
