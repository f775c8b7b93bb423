#include "application/Application.h"

#include <gtest/gtest.h>

#include "ads/VideoPlaybackDelegate.h"
#include "core/Config.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostOverlay.h"
#include "platform/ios/iOSDevice.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

namespace {

class RecordingVideoDelegate : public VideoPlaybackDelegate {
public:
    void onVideoStarted() override { events.push_back("started"); }
    void onVideoFinished(bool closedByUser) override { events.push_back(closedByUser ? "closed" : "ended"); }
    std::vector<std::string> events;
};

class VideoPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application_.setDocumentsRoot(documents_.path());
        application_.createConfig();
        Application::setInstance(&application_);
        device_ = new iOSDevice(documents_.path());
        Device::setInstance(device_);
        // The fixed step: each frame waits for the movie's picture, so the
        // times below see the same movie state on any machine.
        HostClock::setFixedStep(20);
    }
    void TearDown() override
    {
        HostOverlay::instance().clearItems();
        HostClock::useRealTime();
        Device::setInstance(nullptr);
        Application::setInstance(nullptr);
    }
    bool musicOn() { return application_.getMusicManager()->isSwitchOn("app"); }

    TempDir documents_;
    Application application_;
    iOSDevice* device_ = nullptr;
    // Two seconds of flat blue.
    const std::string movie_ = BuildPaths::fixturesDir() + "/movies/plain.mp4";
};

} // namespace

TEST_F(VideoPlaybackTest, MissingFileLeavesTheMusicAlone)
{
    RecordingVideoDelegate delegate;
    application_.getMusicManager()->setMusicEnabled(true);
    EXPECT_FALSE(device_->playVideo(documents_.file("missing.m4v"), &delegate, true));
    EXPECT_TRUE(musicOn());
    EXPECT_TRUE(delegate.events.empty());
    EXPECT_FALSE(device_->hasVideoAvail());
}

// Played to its end, closed early, or a file that is there but is no movie
// (it ends at the first frame): the delegate hears one start and one end, the
// music is off meanwhile and comes back as the option says.
TEST_F(VideoPlaybackTest, MovieEndsOnceByItselfOrByTheCloseButton)
{
    const std::string notAMovie = documents_.write("notes.m4v", "not a movie");
    struct Case {
        std::string path;
        bool closeEarly;
        bool musicOption;
        const char* end;
    };
    for (const Case& c : {Case{movie_, false, true, "ended"}, Case{movie_, true, false, "closed"},
                          Case{movie_, true, true, "closed"}, Case{notAMovie, false, true, "ended"}}) {
        SCOPED_TRACE(c.path + " " + c.end);
        application_.getConfig()->setBool("options_music", c.musicOption);
        application_.getMusicManager()->setMusicEnabled(true);
        RecordingVideoDelegate delegate;
        uint64_t start = HostClock::monotonicMicros();
        ASSERT_TRUE(device_->playVideo(c.path, &delegate, false));
        EXPECT_EQ(delegate.events, std::vector<std::string>{"started"});
        EXPECT_FALSE(musicOn());
        EXPECT_TRUE(HostOverlay::instance().blocksTouches());
        HostOverlay::instance().updateItems(start + 500000);
        // Half a second in, the movie plays on; what is no movie has ended.
        EXPECT_EQ(HostOverlay::instance().blocksTouches(), c.path == movie_);
        if (c.closeEarly) {
            EXPECT_TRUE(HostOverlay::instance().back());
        }
        HostOverlay::instance().updateItems(start + 1900000);
        if (c.path == movie_ && !c.closeEarly) {
            EXPECT_EQ(delegate.events, std::vector<std::string>{"started"});
        }
        HostOverlay::instance().updateItems(start + 2000000);
        HostOverlay::instance().updateItems(start + 4000000);
        EXPECT_EQ(delegate.events, (std::vector<std::string>{"started", c.end}));
        EXPECT_EQ(musicOn(), c.musicOption);
        EXPECT_FALSE(HostOverlay::instance().blocksTouches());
    }
}

TEST_F(VideoPlaybackTest, DelegateGoneBeforeTheEndIsNotCalled)
{
    auto* delegate = new RecordingVideoDelegate;
    uint64_t start = HostClock::monotonicMicros();
    ASSERT_TRUE(device_->playVideo(movie_, delegate, false));
    delete delegate;
    HostOverlay::instance().updateItems(start + 2000000);
    EXPECT_FALSE(HostOverlay::instance().blocksTouches());
}
