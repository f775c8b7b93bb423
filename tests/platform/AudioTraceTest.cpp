/*
 * Runs a sound manager and then a music manager over the sample bundle, with a fake sound factory
 * and device behind them, and compares the whole trace file with the expected lines. The fakes and
 * the trace are set before either manager exists and taken back once both are gone.
 */
#include "AudioFakes.h"

#include "core/Trace.h"
#include "platform/audio/MusicManager.h"
#include "platform/audio/SoundManager.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// Every accepted play of the sample bundle's sounds and every track a list or
// a single play starts leaves one trace line; refused plays leave none.
TEST(AudioTrace, AcceptedPlaysAndStartedTracksAreTraced)
{
    TempDir dir;
    auto* factory = new audiotest::FakeFactory;
    SoundFactory::setInstance(factory);
    Device::setInstance(new audiotest::OverlappingDevice);
    ASSERT_TRUE(Trace::open(dir.file("trace.txt")));
    {
        SoundManager sounds;
        sounds.load(BuildPaths::bundleDir() + "/sounds/sounds.xml");
        EXPECT_NE(sounds.playSound("click", false), nullptr);
        EXPECT_EQ(sounds.playSound("hint", false), nullptr);  // deferred to a loader, traced all the same
        sounds.playVoice("voice_well_done", false);
        // The unknown name and the play with sounds switched off are both refused, so "click"
        // stands once in the trace though it is asked for twice.
        sounds.playSound("no_such_sound", false);
        sounds.setSoundsEnabled(false);
        sounds.playSound("click", false);
        sounds.purge();

        MusicManager music;
        music.load(BuildPaths::bundleDir() + "/sounds/music.xml");
        music.setMusicEnabled(true);
        music.playPlayList("menu");
        EXPECT_TRUE(music.playTrack("m_game_2"));
        EXPECT_FALSE(music.playTrack("no_such_track"));
        music.setMusicEnabled(false);
        EXPECT_FALSE(music.playTrack("m_game_1"));
    }
    // Both managers are destroyed by now with the trace still open, so a line written during their
    // teardown would show up in the comparison.
    Trace::close();
    EXPECT_EQ(TempDir::read(dir.file("trace.txt")), "sound click\n"
                                                    "sound hint\n"
                                                    "sound voice_well_done\n"
                                                    "music m_menu\n"
                                                    "music m_game_2\n");
    SoundFactory::setInstance(nullptr);
    Device::setInstance(nullptr);
}
