#include "model/GameClock.h"

#include "application/Application.h"
#include "platform/host/HostClock.h"

#include <atomic>

namespace game_clock_detail {

std::atomic<bool> gFixed{false};
std::atomic<int64_t> gFixedSeconds{0};

} // namespace game_clock_detail

int64_t GameClock::currentTime()
{
    if (game_clock_detail::gFixed.load())
        return game_clock_detail::gFixedSeconds.load();
    if (Application* application = Application::instance())
        return application->getCurrentTime();
    return HostClock::wallSeconds();
}

int64_t GameClock::wallTime()
{
    if (game_clock_detail::gFixed.load())
        return game_clock_detail::gFixedSeconds.load();
    return HostClock::wallSeconds();
}

void GameClock::fix(int64_t seconds)
{
    game_clock_detail::gFixedSeconds.store(seconds);
    game_clock_detail::gFixed.store(true);
}

void GameClock::release()
{
    game_clock_detail::gFixed.store(false);
}
