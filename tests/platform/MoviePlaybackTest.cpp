// A movie on show with its sound through the mixer (SDL's dummy driver, which
// plays in real time), on a game clock that runs at half the speed of real
// time: the sound the mixer takes follows the movie's clock, not real time.
#include "AudioTestSupport.h"

#include "platform/host/HostAudio.h"
#include "platform/host/HostClock.h"
#include "platform/host/MoviePlayback.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

// The movie's time starts once its file (and the movie module) is open, so
// the movie is played to its end however long that takes. The sound's time
// is read as the mixer left it at its last turn: behind the clock by up to
// half the real time since that turn (the game's clock runs at half speed)
// and ahead by up to the clock's lead and one turn of sound. A slack of a
// quarter of a second lets the mixer's thread wait its turn a few hundred
// milliseconds on a busy machine. Sound on real time would run at twice the
// movie's pace, as far ahead as the decoder is (four pictures queued, four
// tenths of a second): from six tenths of a second into the movie it would
// be beyond the slack.
TEST(MoviePlaybackTest, TheSoundFollowsTheMoviesClockNotRealTime)
{
    ASSERT_TRUE(audiotest::openDummyAudio());
    HostClock::useRealTime();
    {
        MoviePlayback movie(BuildPaths::fixturesDir() + "/movies/in_step.mp4", 0);
        const uint64_t started = HostClock::steadyMicros();
        const uint64_t deadline = 30000000;
        size_t checked = 0;
        MoviePlayback::State state = MoviePlayback::State::Playing;
        for (;;) {
            const uint64_t real = HostClock::steadyMicros() - started;
            state = movie.update(real / 2);
            if (state != MoviePlayback::State::Playing || real > deadline)
                break;
            // The picture shown is the one due (a picture lasts a tenth of a
            // second); the sound taken is near the movie's clock.
            if (movie.picturesShown() > 0 && movie.elapsedMicros() > 600000) {
                EXPECT_LE(movie.shownMicros(), movie.elapsedMicros());
                EXPECT_LT(movie.elapsedMicros(), movie.shownMicros() + 100000);
                const double sound = static_cast<double>(movie.soundMicros());
                EXPECT_NEAR(sound, static_cast<double>(movie.elapsedMicros()), 250000.0)
                    << "at " << real << " us of real time";
                ++checked;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(state, MoviePlayback::State::Ended) << movie.reason();
        EXPECT_GT(checked, 20u);
    }
    HostAudio::close();
}
