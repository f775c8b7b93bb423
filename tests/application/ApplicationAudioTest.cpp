// The application's sounds and music over a small bundle, with recording
// sounds and tracks: set-up loads both files and takes the three switches from
// the configuration, the frame drives the music, and focus silences it.
#include "application/Application.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Trace.h"
#include "platform/AudioFakes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class ApplicationAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        factory = new audiotest::FakeFactory;
        SoundFactory::setInstance(factory);
        Device::setInstance(new NullDevice);
        dir.write("bundle/data/config.txt", "");
        dir.write("bundle/sounds/sounds.xml", "<Sounds><Sound name=\"click\" preload=\"1\">click.wav</Sound>"
                                              "<Voice name=\"hello\" preload=\"1\">hello.wav</Voice></Sounds>");
        dir.write("bundle/sounds/music.xml", "<Musics><Music name=\"m_menu\">m_menu.ogg</Music>"
                                             "<Music name=\"m_solo\">m_solo.ogg</Music>"
                                             "<PlayLists crossfade=\"0\"><List id=\"menu\"><Item name=\"m_menu\"/>"
                                             "</List></PlayLists></Musics>");
        for (const char* file : {"click.wav", "hello.wav", "m_menu.ogg", "m_solo.ogg"})
            dir.write(std::string("bundle/sounds/") + file, "x");
        dir.write("documents/x", "");
        // Installed, so the state it writes goes to its documents folder.
        app = std::make_unique<Application>();
        Application::setInstance(app.get());
        app->setDataRoot(dir.file("bundle"));
        app->setDocumentsRoot(dir.file("documents"));
        app->createConfig();
        ASSERT_TRUE(Trace::open(dir.file("trace.txt")));
    }
    void TearDown() override
    {
        Trace::close();
        Application::setInstance(nullptr);
        app.reset();
        SoundFactory::setInstance(nullptr);
        Device::setInstance(nullptr);
    }
    // Full frames: the set-up steps queued for the main thread run first.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app->update(JTime::fromMilliseconds(16));
    }
    audiotest::FakeSound& sound(const char* file) { return *factory->sound(dir.file(std::string("bundle/sounds/") + file)); }
    audiotest::FakeMusic& music(const char* file) { return *factory->music(dir.file(std::string("bundle/sounds/") + file)); }

    TempDir dir;
    audiotest::FakeFactory* factory = nullptr;
    std::unique_ptr<Application> app;
};

} // namespace

TEST_F(ApplicationAudioTest, SetUpTakesTheSwitchesFromTheConfiguration)
{
    Config& config = *app->getConfig();
    config.setBool(cfgkey::options_sound, false);
    config.setBool(cfgkey::options_voice, true);
    config.setBool(cfgkey::options_music, false);
    app->setup();
    SoundManager& sounds = *app->getSoundManager();
    EXPECT_EQ(sounds.getVoiceCount(), 1u);
    EXPECT_EQ(sounds.playSound("click", false), nullptr);
    EXPECT_EQ(sound("click.wav").starts, 0);
    EXPECT_NE(sounds.playVoice("hello", false), nullptr);
    MusicManager& musicManager = *app->getMusicManager();
    EXPECT_TRUE(musicManager.hasTrack("m_menu"));
    EXPECT_FALSE(musicManager.playTrack("m_solo"));  // the music option is off
}

TEST_F(ApplicationAudioTest, FocusLossSilencesEverythingAndTheReturnFollowsTheMusicOption)
{
    app->setup();
    frames(3);
    MusicManager& musicManager = *app->getMusicManager();
    musicManager.playPlayList("menu");
    EXPECT_TRUE(music("m_menu.ogg").playing);
    ASSERT_NE(app->getSoundManager()->playSound("click", false), nullptr);

    app->lostFocus();
    EXPECT_FALSE(music("m_menu.ogg").playing);
    EXPECT_EQ(sound("click.wav").stops, 1);
    EXPECT_FALSE(musicManager.playTrack("m_solo"));
    app->gotFocus();
    frames(1);
    EXPECT_TRUE(music("m_menu.ogg").playing);  // the list resumes with the frame
    EXPECT_EQ(musicManager.getPlayListId(), "menu");

    // A single track is stopped, not paused, when the focus goes.
    ASSERT_TRUE(musicManager.playTrack("m_solo"));
    app->lostFocus();
    EXPECT_EQ(music("m_solo.ogg").stops, 1);
    EXPECT_EQ(musicManager.getTrackName(), "");

    // With the option off the music stays silent on return.
    app->getConfig()->setBool(cfgkey::options_music, false);
    app->gotFocus();
    frames(2);
    EXPECT_FALSE(music("m_menu.ogg").playing);
    Trace::close();
    std::string trace = TempDir::read(dir.file("trace.txt"));
    EXPECT_NE(trace.find("music m_menu\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("music m_solo\n"), std::string::npos) << trace;
}
