/*
 * Checks which audio category a device model gets, and how the sound code behaves when no audio
 * device can be opened. Activation fails first, then a sound manager loads and plays as usual with
 * null handles, and the whole run may print one line only. A second activation with a working
 * driver shows that the failure is not final.
 */
#include "AudioTestSupport.h"
#include "StderrCapture.h"

#include "platform/audio/SoundManager.h"
#include "platform/ios/IOSAudioSession.h"
#include "platform/ios/IOSSoundFactory.h"
#include "support/BuildPaths.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(IOSAudioSession, CategoryFollowsTheModel)
{
    EXPECT_EQ(IOSAudioSession::categoryFor("iPad1,1"), "playback");
    EXPECT_EQ(IOSAudioSession::categoryFor("iPad2,1"), "ambient");
    EXPECT_EQ(IOSAudioSession::categoryFor("x86_64"), "ambient");
}

// Without an audio device the game runs silent, and says so once.
TEST(IOSAudioSession, NoAudioDeviceMeansOneLineAndSilence)
{
    Device::setInstance(new NullDevice);
    SoundFactory::setInstance(new IOSSoundFactory);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    StderrCapture capture;
    EXPECT_FALSE(IOSAudioSession::activate("x86_64"));
    // The category is set from the model even though activation failed.
    EXPECT_EQ(IOSAudioSession::category(), "ambient");
    {
        // The inner block destroys the manager while the factory and the device are still
        // installed.
        SoundManager sounds;
        sounds.load(BuildPaths::bundleDir() + "/sounds/sounds.xml");
        EXPECT_EQ(sounds.playSound("click", false), nullptr);
        sounds.playSound("hint", false);
        sounds.purge();
    }
    const std::string log = capture.finish();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(log.rfind("Sound error (2): ", 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(IOSAudioSession::activate("iPad1,1"));
    EXPECT_EQ(IOSAudioSession::category(), "playback");
    IOSAudioSession::deactivate();
    SoundFactory::setInstance(nullptr);
    Device::setInstance(nullptr);
}
