/*
 * Draws integers from one engine, with the other draws built on next(), so call order decides the
 * sequence.
 */
#include "minigames/MiniGameRandom.h"

#include "platform/host/HostLoop.h"
#include "platform/host/HostOptions.h"
#include "utils/ofUtils.h"

int32_t MiniGameRandom::next()
{
    // Clearing the top bit keeps the signed result from being negative.
    return static_cast<int32_t>(engine_() & 0x7fffffffu);
}

int32_t MiniGameRandom::below(int32_t n)
{
    // For n <= 0 no draw is used up.
    return n > 0 ? next() % n : 0;
}

float MiniGameRandom::unit()
{
    return static_cast<float>(static_cast<double>(next()) * (1.0 / 2147483648.0));
}

uint32_t MiniGameRandom::gameSeed()
{
    const HostOptions& options = HostLoop::instance().options();
    if (options.seedGiven)
        return options.seed;
    return static_cast<uint32_t>(ofGetSystemTime());
}
