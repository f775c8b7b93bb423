/*
 * Gives package code its time, either from the running program or from one fixed value that
 * overrides both clocks; the flag and the value are shared by all callers as atomics.
 */
#include "model/GameClock.h"

#include "model/ModelServices.h"
#include "platform/host/HostClock.h"

#include <atomic>
#include <optional>

namespace game_clock_detail {

std::atomic<bool> gFixed{false};
std::atomic<int64_t> gFixedSeconds{0};

} // namespace game_clock_detail

int64_t GameClock::currentTime()
{
    if (game_clock_detail::gFixed.load())
        return game_clock_detail::gFixedSeconds.load();
    ModelServices* services = ModelServices::instance();
    std::optional<int64_t> frameTime = services != nullptr ? services->getFrameTime() : std::nullopt;
    return frameTime.has_value() ? *frameTime : HostClock::wallSeconds();
}

int64_t GameClock::wallTime()
{
    if (game_clock_detail::gFixed.load())
        return game_clock_detail::gFixedSeconds.load();
    return HostClock::wallSeconds();
}

void GameClock::fix(int64_t seconds)
{
    // The value is stored before the flag, so a reader that sees the flag set also finds the new
    // seconds.
    game_clock_detail::gFixedSeconds.store(seconds);
    game_clock_detail::gFixed.store(true);
}

void GameClock::release()
{
    game_clock_detail::gFixed.store(false);
}
