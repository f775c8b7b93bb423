#pragma once

#include <cstdint>
#include <random>

// The mini-games' random source: integers in [0, 2^31 - 1] and floats as a
// draw × 2^-31 (uniform in [0, 1)). Seeded once per game, so a seeded run
// repeats its choices.
class MiniGameRandom {
public:
    MiniGameRandom() = default;
    explicit MiniGameRandom(uint32_t seed) : engine_(seed) {}

    void seed(uint32_t seed) { engine_.seed(seed); }
    int32_t next();
    // next() modulo n; 0 for n <= 0.
    int32_t below(int32_t n);
    float unit();

    // The seed of a new game: the run's seed when it has one, else the clock.
    static uint32_t gameSeed();

private:
    std::mt19937 engine_{5489u};
};
