// The full-screen promotion over lists applied by hand: the countdown of
// returns from the reaction screen, the stored rotation, the box's close and
// the movie's statistics, and the list lock while a box is queued.
#include "PromoTestSupport.h"

#include "ads/FullscreenPromoOperator.h"
#include "ads/PromoEntry.h"
#include "core/ConfigKeys.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>

using namespace promotest;

namespace {

// Records the boxes asked for and the movies played.
class BoxServices : public Services {
public:
    JMessageBox* showMessageBoxOfType(const std::string& layoutFile, DialogDelegate* delegate, uint64_t,
                                      const std::string& text, const std::string& firstCaption,
                                      const std::string& secondCaption) override
    {
        boxes.push_back(layoutFile + "|" + text + "|" + firstCaption + "|" + secondCaption);
        lastDelegate = delegate;
        return queue ? &box : nullptr;
    }
    void showWaitScreen() override { waiting = true; }
    void hideWaitScreen() override { waiting = false; }
    JMessageBox box{"message_box/fullscreen_promo.xml"};
    std::vector<std::string> boxes;
    DialogDelegate* lastDelegate = nullptr;
    bool queue = true;
    bool waiting = false;
};

class VideoDevice : public LinkDevice {
public:
    bool playVideo(const std::string& path, VideoPlaybackDelegate* delegate, bool) override
    {
        videos.push_back(path);
        return delegate != nullptr;
    }
    std::vector<std::string> videos;
};

class FullscreenPromoTest : public PromoTest {
protected:
    void SetUp() override
    {
        PromoTest::SetUp();
        video = new VideoDevice();
        Device::setInstance(video);
        device = video;
        boxServices.config = &config;
        boxServices.root = docs.path();
        boxServices.statistics = &stats;
        ScreenServices::setInstance(&boxServices);
    }

    // Applies fullscreen entries (id, vertical, horizontal), both pictures
    // stored unless the id is listed as missing.
    void fullscreen(const std::vector<std::array<int, 3>>& entries, const std::set<int>& missing = {},
                    const std::string& extra = "")
    {
        std::vector<std::string> texts;
        for (const auto& [id, vertical, horizontal] : entries) {
            const std::string tag = std::to_string(id);
            texts.push_back(entry(id, "fullscreen", vertical, horizontal,
                                  fileItem("fullscreen_promo_background_image", "bg" + tag + ".png") + "," +
                                      fileItem("fullscreen_promo_logo_image", "logo" + tag + ".png") + "," +
                                      linkItem("https://g.example/" + tag) + extra));
            if (!missing.count(id)) {
                arrive(id, "bg" + tag + ".png");
                arrive(id, "logo" + tag + ".png");
            }
        }
        PromoManager::instance().applyJson(list(texts), false);
    }
    std::vector<int> order() const
    {
        std::vector<int> ids;
        for (const auto& item : promo().getItems())
            ids.push_back(item->entryId());
        return ids;
    }
    static FullscreenPromoOperator& promo() { return FullscreenPromoOperator::instance(); }
    // Closes the box on screen as the back key does (no middle button).
    void closeBox() { promo().dialogDidClose(nullptr, 0); }
    uint64_t countdown() const { return config.getUInt(cfgkey::count_el_last_show_promo_after_reaction); }
    size_t statCount(const std::string& name) const
    {
        size_t count = 0;
        for (const std::string& line : stats.lines)
            count += line.rfind(name + " ", 0) == 0;
        return count;
    }

    std::string readDoc(const std::string& name) const { return TempDir::read(docs.path() + "/" + name); }
    void removeDoc(const std::string& name) const { std::remove((docs.path() + "/" + name).c_str()); }
    // A stored playlist of no item: the next list is drawn anew.
    void noPlaylist() const { docs.write(FullscreenPromoOperator::kPlaylistFile, "<FullscreenPromoPlaylist/>"); }

    BoxServices boxServices;
    VideoDevice* video = nullptr;
};

} // namespace

TEST_F(FullscreenPromoTest, OfferedEveryNthReturnInOneGame)
{
    fullscreen({{1, 0, 1}});
    config.setUInt(cfgkey::count_element_to_show_promo_after_reaction, 3);
    // Returns 1..10 in game "a", then a switch to "b", then "b" again.
    std::vector<int> shownAt;
    for (int ret = 1; ret <= 10; ++ret) {
        const size_t before = boxServices.boxes.size();
        promo().onReturnFromReaction(true, "a");
        if (boxServices.boxes.size() != before) {
            shownAt.push_back(ret);
            closeBox();
        }
    }
    EXPECT_EQ(shownAt, (std::vector<int>{4, 7, 10}));
    EXPECT_EQ(boxServices.boxes.front(), "message_box/fullscreen_promo.xml|||");

    // The first return in another game only restarts the countdown.
    promo().onReturnFromReaction(true, "b");
    EXPECT_EQ(countdown(), 2u);
    EXPECT_EQ(boxServices.boxes.size(), 3u);
    // A locked or missing game is never offered one.
    config.setUInt(cfgkey::count_el_last_show_promo_after_reaction, 0);
    promo().onReturnFromReaction(false, "b");
    EXPECT_EQ(boxServices.boxes.size(), 3u);

    // Interval 0 never offers from returns; a direct call still shows.
    config.setUInt(cfgkey::count_element_to_show_promo_after_reaction, 0);
    for (int ret = 0; ret < 5; ++ret)
        promo().onReturnFromReaction(true, "b");
    EXPECT_EQ(boxServices.boxes.size(), 3u);
    promo().show();
    EXPECT_EQ(boxServices.boxes.size(), 4u);
    closeBox();
}

TEST_F(FullscreenPromoTest, CountdownWrapsWhenNothingIsReadyAndFollowsALowerInterval)
{
    fullscreen({{1, 0, 1}}, {1});
    config.setUInt(cfgkey::count_element_to_show_promo_after_reaction, 3);
    config.setString(cfgkey::name_last_show_promo_after_reaction, "a");
    config.setUInt(cfgkey::count_el_last_show_promo_after_reaction, 0);
    promo().onReturnFromReaction(true, "a");
    EXPECT_TRUE(boxServices.boxes.empty());
    EXPECT_EQ(countdown(), std::numeric_limits<uint64_t>::max());
    promo().onReturnFromReaction(true, "a");
    EXPECT_EQ(countdown(), 2u);

    config.setUInt(cfgkey::count_element_to_show_promo_after_reaction, 2);
    config.setUInt(cfgkey::count_el_last_show_promo_after_reaction, 7);
    promo().onReturnFromReaction(true, "a");
    EXPECT_EQ(countdown(), 1u);
}

TEST_F(FullscreenPromoTest, VerticalRunsComeFirstAndHorizontalZeroKeepsTheSortedOrder)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        ofSeedRandom(seed);
        noPlaylist();
        fullscreen({{1, 1, 3}, {2, 5, 1}, {3, 1, 3}, {4, 5, 1}});
        const std::vector<int> ids = order();
        ASSERT_EQ(ids.size(), 4u);
        EXPECT_TRUE((ids[0] == 2 || ids[0] == 4) && (ids[1] == 2 || ids[1] == 4)) << "seed " << seed;
        EXPECT_EQ(promo().getLastId(), ids.back());
    }
    noPlaylist();
    fullscreen({{7, 2, 0}, {8, 2, 0}, {9, 2, 0}});
    EXPECT_EQ(order(), (std::vector<int>{7, 8, 9}));
}

TEST_F(FullscreenPromoTest, PlaylistKeepsTheRotationAcrossARestart)
{
    fullscreen({{1, 0, 1}, {2, 0, 1}, {3, 0, 1}});
    const std::vector<int> first = order();
    const std::string written = readDoc(FullscreenPromoOperator::kPlaylistFile);
    EXPECT_NE(written.find("<FullscreenPromoPlaylist>\n\t<PromoItem id=\"" + std::to_string(first[0]) +
                           "\" verticalPriority=\"0\" horizontalPriority=\"1\" />"),
              std::string::npos)
        << written;

    // Showing and closing moves the shown item to the back and stores that.
    promo().show();
    closeBox();
    const std::vector<int> rotated = {first[1], first[2], first[0]};
    EXPECT_EQ(order(), rotated);
    EXPECT_FALSE(boxServices.waiting);

    // A restart (same list) keeps the stored order, whatever the draw.
    for (unsigned seed = 1; seed <= 5; ++seed) {
        ofSeedRandom(seed);
        promo().refresh();
        EXPECT_EQ(order(), rotated);
    }

    // A later element naming a vanished entry still matches; the unnamed
    // items wait for a refresh that shuffles.
    docs.write(FullscreenPromoOperator::kPlaylistFile,
               "<FullscreenPromoPlaylist>\n\t<PromoItem id=\"2\" verticalPriority=\"0\" horizontalPriority=\"1\" />"
               "\n\t<PromoItem id=\"99\" verticalPriority=\"0\" horizontalPriority=\"1\" />\n"
               "</FullscreenPromoPlaylist>\n");
    promo().refresh();
    EXPECT_EQ(order(), (std::vector<int>{2}));

    // A first element naming a vanished entry, a changed priority or an
    // unreadable file: shuffled anew and written.
    for (const std::string& text :
         {std::string("<FullscreenPromoPlaylist><PromoItem id=\"99\" verticalPriority=\"0\" "
                      "horizontalPriority=\"1\" /></FullscreenPromoPlaylist>"),
          std::string("<FullscreenPromoPlaylist><PromoItem id=\"2\" verticalPriority=\"3\" "
                      "horizontalPriority=\"1\" /></FullscreenPromoPlaylist>"),
          std::string("<Other/>"), std::string("<FullscreenPromoPlaylist><PromoItem")}) {
        docs.write(FullscreenPromoOperator::kPlaylistFile, text);
        promo().refresh();
        EXPECT_EQ(order().size(), 3u) << text;
        EXPECT_NE(readDoc(FullscreenPromoOperator::kPlaylistFile), text);
    }
}

// The playlist file gone under the running game (deleted with the documents
// folder): the next list keeps the order the game holds, whatever the draw,
// and writes it again.
TEST_F(FullscreenPromoTest, APlaylistGoneWhileTheGameRunsKeepsItsOrder)
{
    fullscreen({{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}});
    promo().show();
    closeBox();
    const std::vector<int> held = order();
    const std::string written = readDoc(FullscreenPromoOperator::kPlaylistFile);
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        ofSeedRandom(seed);
        removeDoc(FullscreenPromoOperator::kPlaylistFile);
        promo().refresh();
        EXPECT_EQ(order(), held);
        EXPECT_EQ(readDoc(FullscreenPromoOperator::kPlaylistFile), written);
    }
}

TEST_F(FullscreenPromoTest, ClosingWithoutTheMiddleButtonRotatesAndSendsNoClick)
{
    fullscreen({{1, 0, 1}, {2, 0, 1}}, {}, "," + textItem("body", "Play now"));
    const int shownId = order().front();
    promo().show();
    ASSERT_NE(promo().getCurrentItem(), nullptr);
    EXPECT_EQ(promo().getCurrentItem()->bodyText, "Play now");
    EXPECT_EQ(boxServices.lastDelegate, static_cast<DialogDelegate*>(&promo()));
    promo().dialogWillShow(nullptr, 0);
    closeBox();
    EXPECT_EQ(statCount("promo_2_0_fullscreen_promo_shown"), 1u);
    EXPECT_EQ(statCount("promo_2_0_fullscreen_promo_click"), 0u);
    EXPECT_TRUE(device->links.empty());
    EXPECT_EQ(order().back(), shownId);
    EXPECT_EQ(promo().getCurrentItem(), nullptr);
    EXPECT_EQ(PromoManager::instance().getHolds(), 0);
}

TEST_F(FullscreenPromoTest, MiddleButtonSendsTheClickAndOpensTheLink)
{
    fullscreen({{1, 0, 1}, {2, 0, 1}});
    // The box's own middle button, as the box layout names it.
    auto* middle = new JButton("middle");
    middle->setOwnedByParent(true);
    boxServices.box.addChild(middle, 1, true);
    const int shownId = order().front();
    promo().show();
    ASSERT_NE(promo().getCurrentItem(), nullptr);
    boxServices.box.willAppear();
    promo().dialogWillShow(&boxServices.box, 0);
    boxServices.box.buttonClicked(middle);
    ASSERT_EQ(boxServices.box.getResult(), JMessageBox::kResultMiddle);
    promo().dialogDidClose(&boxServices.box, 0);

    EXPECT_EQ(statCount("promo_2_0_fullscreen_promo_click"), 1u);
    EXPECT_EQ(device->links, (std::vector<std::string>{"https://g.example/" + std::to_string(shownId)}));
    EXPECT_EQ(order().back(), shownId) << "the shown item goes to the back";
    EXPECT_EQ(promo().getCurrentItem(), nullptr);
    EXPECT_EQ(PromoManager::instance().getHolds(), 0);
}

TEST_F(FullscreenPromoTest, EntryWithoutContentIsAnItemNeverReady)
{
    PromoManager::instance().applyJson(R"({"promo":[{"id":5,"promo_type":"fullscreen"}]})", false);
    ASSERT_EQ(order(), (std::vector<int>{5}));
    EXPECT_EQ(promo().nextItem(), nullptr);
    promo().show();
    EXPECT_TRUE(boxServices.boxes.empty());
    EXPECT_FALSE(boxServices.waiting);
}

TEST_F(FullscreenPromoTest, MovieStatisticsAndTheMoviePlayedBeforeTheBox)
{
    fullscreen({{1, 0, 1}}, {}, "," + fileItem("fullscreen_promo_video", "clip1.mp4"));
    promo().show();
    // Not stored yet: the box comes without the movie.
    EXPECT_TRUE(video->videos.empty());
    closeBox();

    arrive(1, "clip1.mp4");
    promo().show();
    ASSERT_EQ(video->videos.size(), 1u);
    EXPECT_EQ(video->videos[0], docs.path() + "/" + PromoManager::makeLocalPath(1, 1, "clip1.mp4"));
    promo().onVideoStarted();
    promo().onVideoFinished(true);
    EXPECT_EQ(statCount("promo_2_0_fullscreen_promo_video_started"), 1u);
    EXPECT_EQ(statCount("promo_2_0_fullscreen_promo_video_watched"), 0u);
    promo().onVideoFinished(false);
    EXPECT_EQ(statCount("promo_2_0_fullscreen_promo_video_watched"), 1u);
    closeBox();
}

TEST_F(FullscreenPromoTest, ListAppliedWhileTheBoxIsQueuedWaitsForItsClose)
{
    fullscreen({{1, 0, 1}});
    promo().show();
    ASSERT_EQ(PromoManager::instance().getHolds(), 1);
    const FullscreenPromoItem* queued = promo().getCurrentItem();
    ASSERT_NE(queued, nullptr);
    // A second call while the box is queued asks for no second box.
    promo().show();
    EXPECT_EQ(boxServices.boxes.size(), 1u);

    fullscreen({{2, 0, 1}});
    EXPECT_TRUE(PromoManager::instance().hasDeferred());
    EXPECT_EQ(promo().getCurrentItem(), queued);
    EXPECT_EQ(queued->entryId(), 1);
    promo().dialogWillShow(nullptr, 0);
    closeBox();
    EXPECT_EQ(PromoManager::instance().getHolds(), 0);
    EXPECT_EQ(order(), (std::vector<int>{2}));

    // A box the program cannot queue gives the lock back at once.
    boxServices.queue = false;
    promo().show();
    EXPECT_EQ(PromoManager::instance().getHolds(), 0);
    EXPECT_EQ(promo().getCurrentItem(), nullptr);
    EXPECT_FALSE(boxServices.waiting);
}
