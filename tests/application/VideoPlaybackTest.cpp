#include "application/Application.h"

#include <gtest/gtest.h>

#include "ads/VideoPlaybackDelegate.h"
#include "core/Config.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostOverlay.h"
#include "platform/ios/iOSDevice.h"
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
        movie_ = documents_.write("movie.m4v", "not decoded");
    }
    void TearDown() override
    {
        HostOverlay::instance().clearItems();
        Device::setInstance(nullptr);
        Application::setInstance(nullptr);
    }
    bool musicOn() { return application_.getMusicManager()->isSwitchOn("app"); }

    TempDir documents_;
    Application application_;
    iOSDevice* device_ = nullptr;
    std::string movie_;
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

TEST_F(VideoPlaybackTest, MovieEndsOnceByItselfOrByTheCloseButton)
{
    struct Case {
        bool closeEarly;
        bool musicOption;
        const char* end;
    };
    for (Case c : {Case{false, true, "ended"}, Case{true, false, "closed"}, Case{true, true, "closed"}}) {
        SCOPED_TRACE(c.end);
        application_.getConfig()->setBool("options_music", c.musicOption);
        application_.getMusicManager()->setMusicEnabled(true);
        RecordingVideoDelegate delegate;
        uint64_t start = HostClock::monotonicMicros();
        ASSERT_TRUE(device_->playVideo(movie_, &delegate, false));
        EXPECT_EQ(delegate.events, std::vector<std::string>{"started"});
        EXPECT_FALSE(musicOn());
        EXPECT_TRUE(HostOverlay::instance().blocksTouches());
        HostOverlay::instance().updateItems(start + 500000);
        if (c.closeEarly) {
            EXPECT_TRUE(HostOverlay::instance().back());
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
