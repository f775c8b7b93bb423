// The game's own clips (catalogue, element links, playing a named clip) and
// the rewards platform bridge (activity, points, achievements, the reward
// page holding dialogs back).
#include "AdTestSupport.h"

#include "ads/LootsieImpl.h"
#include "ads/LootsieLayout.h"
#include "ads/VideoAdManager.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "graphics/ScreenScaler.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/RewardsClient.h"
#include "ui/Label.h"
#include "ui/LayoutManager.h"

using namespace adtest;

namespace {

// A device that reads resources from memory and records the clips it plays.
class ClipDevice : public NullDevice {
public:
    bool canShowVideoAd(const std::string&) override { return true; }
    bool readResource(const std::string& path, std::string& out) override
    {
        auto found = files.find(path);
        out = found != files.end() ? found->second : std::string();
        return found != files.end();
    }
    // Reports success without ever calling the delegate, so a test sees which clips were started
    // but no end of playback.
    bool playVideo(const std::string& path, VideoPlaybackDelegate*, bool) override
    {
        played.push_back(path);
        return true;
    }
    std::map<std::string, std::string> files;
    std::vector<std::string> played;
};

class ClipServices : public AdServices {
public:
    // The prefix makes path resolution visible: the catalogue is stored as
    // "aspect/videoads/videoads.json" and is found only when the manager's relative path has gone
    // through the aspect folder.
    std::string getAspectPath(const std::string& relative) const override { return "aspect/" + relative; }
    LayoutManager* getLayoutManager() const override { return &layouts; }
    mutable LayoutManager layouts;
};

TEST(VideoAdsTest, CatalogueLinksAndPlaying)
{
    AdEnvironment env;
    auto* device = new ClipDevice;
    Device::setInstance(device);
    ClipServices services;
    services.config = &env.config();
    // services is a local, so the environment's own instance has to be put back before it goes out
    // of scope.
    ScreenServices::setInstance(&services);
    // Intro has a screen and two path styles, which both come out as "videoads/..."; NoFiles has
    // nothing to play and is dropped; Plain is kept with an empty layout.
    device->files["aspect/videoads/videoads.json"] =
        "{\"Intro\": {\"layout\": \"intro_layout.xml\", \"files\": [\"/videoads/intro.mp4\", \"b.mp4\"]},"
        " \"NoFiles\": {\"layout\": \"x.xml\"},"
        " \"Plain\": {\"files\": [\"plain.mp4\"]}}";
    // Set before load, which builds the links. Fire is claimed by both Intro and Plain and ends up
    // with Intro; the empty name is skipped, and Earth gets no link because Gone is not in the
    // catalogue.
    env.config().setString("video_ad_show_elements",
                           "{\"Intro\": [\"Fire\", \"\", \"Water\"], \"Plain\": [\"Fire\", \"Air\"], \"Gone\": [\"Earth\"]}");
    VideoAdManager videos;
    videos.load("videoads/videoads.json");

    ASSERT_EQ(videos.getVideos().size(), 2u);
    const VideoAdManager::Video& intro = videos.getVideos().at("Intro");
    EXPECT_EQ(intro.layout, "videoads/intro_layout.xml");
    EXPECT_EQ(intro.files, (std::vector<std::string>{"videoads/intro.mp4", "videoads/b.mp4"}));
    EXPECT_EQ(videos.getVideos().at("Plain").layout, "");
    // Only a stored clip with a screen registers one, named in lower case.
    std::vector<std::string> screens;
    for (const auto& entry : services.layouts.getRegistry())
        screens.push_back(entry.first);
    EXPECT_EQ(screens, (std::vector<std::string>{"videoad_intro_layout"}));
    EXPECT_EQ(videos.getElementTriggers(),
              (std::map<std::string, std::string>{{"Air", "Plain"}, {"Fire", "Intro"}, {"Water", "Intro"}}));
    EXPECT_EQ(env.config().getUInt("video_ad_show_interval"), 3600u);

    const std::vector<std::string> clip{"videoads/intro.mp4"};
    sendNamedEvent(kEventPlayVideoAd, EventValue(), EventValue(clip));
    // No data, or a path out of the data folder: nothing plays.
    sendNamedEvent(kEventPlayVideoAd);
    const std::vector<std::string> outside{"../x.mp4"};
    sendNamedEvent(kEventPlayVideoAd, EventValue(), EventValue(outside));
    // This path starts inside the folder and then climbs two levels from one level deep, so a
    // check of its prefix alone would let it through.
    const std::vector<std::string> deeper{"videoads/../../x.mp4"};
    sendNamedEvent(kEventPlayVideoAd, EventValue(), EventValue(deeper));
    // A layout button's event carries the list as a document.
    sendJEvent(kEventPlayVideoAd, EventValue(), "[\"videoads/b.mp4\"]");
    sendJEvent(kEventPlayVideoAd, EventValue(), "[\"../x.mp4\"]");
    sendJEvent(kEventPlayVideoAd, EventValue(), "{}");
    // Seven requests were sent and two play, in the order sent: one from a string list and one
    // from a document.
    EXPECT_EQ(device->played, (std::vector<std::string>{"videoads/intro.mp4", "videoads/b.mp4"}));

    // A configuration update relinks.
    env.config().setString("video_ad_show_elements", "{\"Plain\": [\"Earth\"]}");
    // The links are rebuilt, not merged: Air, Fire and Water disappear and just Earth remains,
    // linked to a clip from the catalogue loaded earlier.
    sendNamedEvent(kEventConfigFileUpdate);
    EXPECT_EQ(videos.getElementTriggers(), (std::map<std::string, std::string>{{"Earth", "Plain"}}));
    ScreenServices::setInstance(&env.services());
}

// A rewards client the test drives.
class ScriptedRewardsClient : public RewardsClient {
public:
    // The key alone decides enabled, at once; the callback is only stored, so the test chooses
    // when the start is reported.
    void initialise(const std::string& key, std::function<void(bool)> started) override
    {
        enabled = !key.empty();
        startedCallback = std::move(started);
    }
    void setRewardRedeemed(std::function<void()>) override {}
    void setShowPageRequested(std::function<void()>) override {}
    void reportAchievement(const std::string& id, const std::string&, std::function<void()> done) override
    {
        reported.push_back(id);
        // Added before done runs, so a callback that reads the total sees the new value. The 20
        // applies to whatever id is reported.
        points += 20;
        if (done)
            done();
    }
    bool account(int64_t& total, std::string& email) const override
    {
        total = points;
        email.clear();
        return enabled;
    }
    bool isEnabled() const override { return enabled; }
    size_t rewardCount() const override { return 1; }
    std::vector<std::pair<std::string, int64_t>> achievements() const override { return {{"605982", 20}}; }
    void showRewardPage(bool visible, const Rect& rect) override
    {
        // Both lists grow together, so pages[i] and rects[i] belong to the same call.
        pages.push_back(visible);
        rects.push_back(rect);
    }

    bool enabled = false;
    int64_t points = 120;
    std::function<void(bool)> startedCallback;
    std::vector<std::string> reported;
    std::vector<bool> pages;
    std::vector<Rect> rects;
};

class RewardsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LootsieImpl::instance().reset();
        LootsieImpl::setClientMaker([this] {
            auto made = std::make_unique<ScriptedRewardsClient>();
            // Ownership leaves with the returned pointer; client is a plain view for the test and
            // must not be used once the object has been destroyed.
            client = made.get();
            return made;
        });
    }
    void TearDown() override
    {
        LootsieImpl::instance().reset();
        // The maker's lambda captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        LootsieImpl::setClientMaker(nullptr);
    }
    void start(const std::string& bundleKey)
    {
        BundleInfo::setMain(std::make_shared<BundleInfo>(BundleInfo::fromText(
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>LootsieKey</key><string>" + bundleKey +
            "</string></dict></plist>")));
        LootsieImpl::instance().start();
        // A fatal assertion in a helper returns from the helper only; the calling test carries on.
        ASSERT_NE(client, nullptr);
        // Success is reported even for an empty key, so the inactive case rests on the client's
        // enabled flag.
        if (client->startedCallback)
            client->startedCallback(true);
    }

    AdEnvironment env;
    ScriptedRewardsClient* client = nullptr;
};

TEST_F(RewardsTest, PointsAndAchievementsWhenActive)
{
    start("key");
    LootsieImpl& bridge = LootsieImpl::instance();
    EXPECT_TRUE(bridge.isActive());
    EXPECT_EQ(bridge.getPoints(), 120);
    EXPECT_EQ(bridge.getAchievementPoints(), (std::map<std::string, std::string>{{"605982", "20"}}));
    bridge.reportAchievement("605982");
    EXPECT_EQ(client->reported, (std::vector<std::string>{"605982"}));
    EXPECT_EQ(bridge.getPoints(), 140);
    EXPECT_EQ(env.trace("ad"), (std::vector<std::string>{"rewards report 605982"}));
    // A negative total is ignored: the bridge keeps 120 + 20 = 140, and the label below shows the
    // same figure.
    bridge.setPoints(-5);
    EXPECT_EQ(bridge.getPoints(), 140);

    // The screen holds its children without owning them.
    Label label;
    label.setName("lootsiePointAmount");
    LootsieLayout screen;
    screen.addChild(&label, 0, false);
    screen.refresh();
    EXPECT_EQ(label.getText(), "140 ZQ");
}

TEST_F(RewardsTest, InactiveWithoutAKeyOrOnAPaidTabletBuild)
{
    start("");
    LootsieImpl& bridge = LootsieImpl::instance();
    EXPECT_FALSE(bridge.isActive());
    bridge.reportAchievement("605982");
    EXPECT_TRUE(client->reported.empty());
    // A request while inactive is dropped at the next frame, not kept.
    sendNamedEvent(kEventLootsieShow);
    bridge.update();
    // Setting the flag on the client is enough to make the bridge active, with no second start.
    client->enabled = true;
    bridge.update();
    EXPECT_TRUE(bridge.isActive());

    struct PaidTablet : NullDevice {
        std::string getPlatform() override { return "IPAD"; }
    };
    // The client is still enabled here, so it is the paid game type together with the platform
    // name that turns the bridge off.
    auto* tablet = new PaidTablet;
    tablet->gameType = Device::GAME_TYPE_PAID;
    Device::setInstance(tablet);
    EXPECT_FALSE(bridge.isActive());
}

TEST_F(RewardsTest, ADeletedScreenStillHidesItsPage)
{
    start("key");
    LootsieImpl& bridge = LootsieImpl::instance();
    Widget page;
    page.setName("lotosieRewarded");
    {
        LootsieLayout screen;
        screen.addChild(&page, 0, false);
        screen.didAppear();
        EXPECT_FALSE(bridge.isRewardPageHidden());
    }
    EXPECT_TRUE(bridge.isRewardPageHidden());
    // The screen's destruction at the end of the block, with no call to make it disappear, adds
    // the second entry, false.
    EXPECT_EQ(client->pages, (std::vector<bool>{true, false}));
}

// The achievement record as the achievements layer sends it: an id and a
// done flag.
struct FixtureAchievement {
    std::string id;
    bool done = false;
};

bool readFixtureAchievement(const EventValue& data, std::string& id, bool& done)
{
    // A value that holds something else, such as the plain text "605984", gives null here; id and
    // done are then left untouched.
    const FixtureAchievement* achievement = data.object<FixtureAchievement>();
    if (achievement == nullptr)
        return false;
    id = achievement->id;
    done = achievement->done;
    return true;
}

TEST_F(RewardsTest, DoneAchievementsAreReportedWhileActive)
{
    LootsieImpl::setAchievementReader(&readFixtureAchievement);
    start("key");
    FixtureAchievement done{"605982", true};
    FixtureAchievement open{"605983", false};
    sendNamedEvent(kEventAchievement, EventValue(), EventValue(&done));
    // Of the three events only the first is reported: this one is not done, and the text after it
    // is no record.
    sendNamedEvent(kEventAchievement, EventValue(), EventValue(&open));
    sendNamedEvent(kEventAchievement, EventValue(), EventValue("605984"));
    EXPECT_EQ(client->reported, (std::vector<std::string>{"605982"}));
    EXPECT_EQ(LootsieImpl::instance().getPoints(), 140);
    EXPECT_EQ(env.trace("ad"), (std::vector<std::string>{"rewards report 605982"}));

    // Inactive: dropped.
    client->enabled = false;
    sendNamedEvent(kEventAchievement, EventValue(), EventValue(&done));
    EXPECT_EQ(client->reported.size(), 1u);
    LootsieImpl::setAchievementReader(nullptr);
}

// The page's rectangle reaches the client in window points: on the phone
// (two pixels a point) the design rectangle, letterbox offset included, is
// halved back from pixels.
TEST_F(RewardsTest, PageRectangleIsInWindowPoints)
{
    struct Case {
        DeviceProfile profile;
        unsigned windowWidth, windowHeight, designWidth, designHeight;
        RewardsClient::Rect expected;
    };
    // In the second row the width allows a scale of 640 / 320 = 2 and the height 1200 / 568, about
    // 2.11. The smaller one wins, the design fills 568 * 2 = 1136 pixels, and the 64 left over put
    // 32 above it. In points that is 16, so y becomes 211 + 16 = 227. The first row has no spare
    // height, and the tablet maps one to one.
    const Case cases[] = {
        {DeviceProfile::phone(), 640, 1136, 320, 568, {16, 211, 288, 277}},
        {DeviceProfile::phone(), 640, 1200, 320, 568, {16, 227, 288, 277}},
        {DeviceProfile::tablet(), 1024, 768, 1024, 768, {16, 211, 288, 277}},
    };
    start("key");
    for (const Case& c : cases) {
        DeviceProfile::setCurrent(c.profile);
        ScreenScaler& scaler = ScreenScaler::instance();
        scaler.reset();
        scaler.setPixelScale(c.profile.scale);
        scaler.setDesignSize(c.designWidth, c.designHeight);
        scaler.setWindowSize(c.windowWidth, c.windowHeight);
        LootsieImpl::instance().showRewardPage(true, 16, 211, 288, 277);
        // Calling back() on an empty vector is undefined, so the test stops here if no call
        // reached the client.
        ASSERT_FALSE(client->rects.empty());
        const RewardsClient::Rect& got = client->rects.back();
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.windowHeight;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.windowHeight;
        EXPECT_FLOAT_EQ(got.width, c.expected.width) << c.windowHeight;
        EXPECT_FLOAT_EQ(got.height, c.expected.height) << c.windowHeight;
    }
    // The scaler and the current profile are shared by the whole program, so the last case must
    // not leak into later tests.
    ScreenScaler::instance().reset();
    DeviceProfile::setCurrent(DeviceProfile::tablet());
}

} // namespace
