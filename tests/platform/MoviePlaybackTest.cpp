// A movie on show with its sound through the mixer (SDL's dummy driver, which
// plays in real time), on a game clock that runs at half the speed of real
// time: the sound the mixer takes follows the movie's clock, not real time.
#include "AudioTestSupport.h"

#include "platform/host/HostAudio.h"
#include "platform/host/HostClock.h"
#include "platform/host/MoviePlayback.h"
#include "platform/host/MovieSound.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

TEST(MoviePlaybackTest, TheSoundFollowsTheMoviesClockNotRealTime)
{
    ASSERT_TRUE(audiotest::openDummyAudio());
    HostClock::useRealTime();
    {
        MoviePlayback movie(BuildPaths::fixturesDir() + "/movies/in_step.mp4", 0);
        const uint64_t started = MovieSound::steadyMicros();
        size_t checked = 0;
        for (;;) {
            const uint64_t real = MovieSound::steadyMicros() - started;
            if (real > 2500000 || movie.update(real / 2) != MoviePlayback::State::Playing)
                break;
            // The picture shown is the one due (a picture lasts a tenth of a
            // second); the sound taken is within a picture's time of it.
            if (movie.picturesShown() > 0 && movie.elapsedMicros() > 300000) {
                EXPECT_LE(movie.shownMicros(), movie.elapsedMicros());
                EXPECT_LT(movie.elapsedMicros(), movie.shownMicros() + 100000);
                const double sound = static_cast<double>(movie.soundMicros());
                EXPECT_NEAR(sound, static_cast<double>(movie.elapsedMicros()), 100000.0)
                    << "at " << real << " us of real time";
                ++checked;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GT(checked, 50u);
    }
    HostAudio::close();
}
