#include "AudioTestSupport.h"

#include "platform/audio/SoundManager.h"
#include "platform/ios/IOSMusic.h"
#include "platform/ios/IOSSoundFactory.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// Loader threads make and play sounds on the real mixer while the main thread
// plays, purges, follows a music track's position and handles the mixer's
// finish reports.
TEST(SoundLibraryThreads, LoadersMixerAndMainThreadTogether)
{
    Device::setInstance(new NullDevice);
    SoundFactory::setInstance(new IOSSoundFactory);
    ASSERT_TRUE(audiotest::openDummyAudio());
    TempDir dir;
    audiotest::writeTone(dir.file("a.wav"), 0.05, 440.0);
    audiotest::writeTone(dir.file("b.wav"), 0.08, 550.0);
    audiotest::writeTone(dir.file("c.wav"), 0.03, 660.0);
    const std::string xml = dir.write("sounds.xml",
        "<Sounds><Sound name=\"lazy\">a.wav</Sound><Sound name=\"lazy\">b.wav</Sound>"
        "<Sound name=\"kept\" preload=\"1\">c.wav</Sound><Voice name=\"v\">b.wav</Voice></Sounds>");
    audiotest::writeTone(dir.file("music.wav"), 0.3, 220.0);
    int handles = 0;
    double position = 0.0;
    {
        IOSMusic music(dir.file("music.wav"));
        SoundManager library;
        library.load(xml);
        for (int i = 0; i < 200; ++i) {
            if (library.playSound(i % 3 ? "lazy" : "kept", i % 7 == 0))
                ++handles;
            library.playVoice("v", false);
            if (i % 25 == 24)
                library.purge();
            if (i % 10 == 0)
                library.stopVoice("v", nullptr);
            if (!music.isPlaying())
                music.play();
            music.update(JTime::fromMilliseconds(2));
            position = std::max(position, music.getPosition().milliseconds());
            audiotest::pump(2);
        }
        library.stopAll();
        // Lazy sounds still loading when the library goes are joined, not cut off.
        library.playSound("lazy", false);
        library.playVoice("v", false);
    }
    EXPECT_GT(handles, 50);
    EXPECT_GT(position, 50.0);
    HostAudio::close();
    MainThreadQueue::instance().drain();
    SoundFactory::setInstance(nullptr);
    Device::setInstance(nullptr);
}
