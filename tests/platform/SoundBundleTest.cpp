/*
 * Runs the sound and music managers end to end on a dummy audio output, with standard error
 * captured all the while. Loading can fail on a loader thread, where no return value shows it, so
 * the captured text is searched for error messages at the end. The managers live in an inner block
 * and are gone before the audio closes.
 */
#include "AudioTestSupport.h"
#include "StderrCapture.h"

#include "platform/audio/MusicManager.h"
#include "platform/audio/SoundManager.h"
#include "platform/ios/IOSSoundFactory.h"
#include "support/BuildPaths.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

// The sample bundle's sound and music files load on the real mixer without a
// single error and play.
TEST(SoundBundle, SampleFilesLoadAndPlayWithoutErrors)
{
    Device::setInstance(new NullDevice);
    SoundFactory::setInstance(new IOSSoundFactory);
    ASSERT_TRUE(audiotest::openDummyAudio());
    StderrCapture capture;
    {
        SoundManager sounds;
        sounds.load(BuildPaths::bundleDir() + "/sounds/sounds.xml");
        EXPECT_EQ(sounds.getVoiceCount(), 4u);
        for (const char* name : {"click", "wrong_click", "new_element", "old_element", "sfx_dlg_appear"})
            EXPECT_TRUE(sounds.playSound(name, false)) << name;
        EXPECT_FALSE(sounds.playSound("hint", false));  // loaded on first play
        EXPECT_FALSE(sounds.playVoice("voice_well_done", false));
        // The two refused plays above only started loading; purge waits for those loaders before
        // it frees their sounds.
        sounds.purge();

        MusicManager music;
        music.load(BuildPaths::bundleDir() + "/sounds/music.xml");
        music.setMusicEnabled(true);
        for (const char* track : {"m_menu", "m_game_1", "m_game_2"})
            EXPECT_TRUE(music.hasTrack(track)) << track;
        ASSERT_TRUE(music.getPlayList("game"));
        EXPECT_EQ(music.getPlayList("game")->getOrder(), MusicManager::PlayList::Shuffle);
        music.playPlayList("menu");
        EXPECT_EQ(HostAudio::playingChannels(true), 1);
        music.playPlayList("game");
        // Twelve updates of 50 ms move the manager on by 600 ms. A single playing channel
        // afterwards means the menu track is not still sounding beside the game track.
        for (int i = 0; i < 12; ++i) {
            audiotest::pump(50);
            music.update(JTime::fromMilliseconds(50));
        }
        EXPECT_EQ(HostAudio::playingChannels(true), 1);
        sounds.stopAll();
    }
    HostAudio::close();
    // Drained after the close, so that work queued up to that point still runs while the factory
    // and the device exist.
    MainThreadQueue::instance().drain();
    EXPECT_EQ(capture.finish().find("Sound error"), std::string::npos);
    SoundFactory::setInstance(nullptr);
    Device::setInstance(nullptr);
}
