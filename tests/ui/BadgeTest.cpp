/*
 * Drives picture badges through layouts and checks which picture, if any, they end up showing.
 * Each test loads a badge under the root widget, tells the root that it appears, and then looks at
 * the shown index, the frame, the visibility or the image cache's reference counts. The count
 * comes from a direct call, from event data or from the state of the packages. The appearance call
 * has to come first: it empties the badge and makes the derived badges work out their count.
 */
#include "CounterTestSupport.h"

#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "resources/ImageManager.h"
#include "support/SizedImage.h"
#include "support/StdoutCapture.h"
#include "ui/Badge.h"
#include "ui/EpisodeBadge.h"
#include "ui/QuestProgressBadge.h"

#include <gtest/gtest.h>

namespace {

const char* const kPictures[] = {"badges/one.png", "badges/two.png", "badges/three.png"};

class BadgeTest : public ::testing::Test {
protected:
    BadgeTest()
    {
        float size = 16;
        for (const char* name : kPictures) {
            // The pictures get the sizes 16, 20 and 24, so a frame tells which of them it was
            // taken from.
            cache().addImage(name, std::make_unique<SizedImage>(size, size));
            size += 4;
        }
    }
    ImageManager& cache() { return *counters.env.application().getImageManager(); }

    // A badge of the tag with the three pictures (and an empty "File" between).
    template <class T = Badge>
    T& load(const std::string& tag, const std::string& attributes)
    {
        counters.load(root, "<Widget><" + tag + " name=\"badge\" " + attributes +
                                "><File>badges/one.png</File><File>badges/two.png</File><File></File>"
                                "<File>badges/three.png</File></" + tag + "></Widget>");
        T* badge = dynamic_cast<T*>(root.findChild("badge", false));
        EXPECT_NE(badge, nullptr) << tag;
        return *badge;
    }
    static int shown(const Badge& badge) { return badge.getShownIndex(); }

    // Declared before root and so destroyed after it: badges give their pictures back when
    // deleted, and the cache must still exist then.
    CounterEnvironment counters;
    Widget root;
};

TEST_F(BadgeTest, ACountShowsItsPictureAndTheLastForMore)
{
    Badge& badge = load("Badge", "");
    ASSERT_EQ(badge.getImageFiles().size(), 3u);
    root.willAppear();
    struct Case {
        int count;
        int index;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {7, 2}, {0, -1}, {2, 1}, {-5, -1}};
    // A count n shows index min(n, 3) - 1, and zero or less shows nothing: 7 gives 2, while 0 and
    // -5 give -1. The 2 after the 0 checks that an emptied badge fills again.
    for (const Case& c : cases) {
        badge.setCounter(c.count);
        EXPECT_EQ(shown(badge), c.index) << c.count;
        // This lookup takes a reference of its own, which the release below hands back.
        ScalingImage* expected = c.index < 0 ? nullptr : cache().getImage(kPictures[c.index]);
        EXPECT_EQ(badge.getImage(), expected) << c.count;
        if (c.index >= 0)
            cache().releaseImage(kPictures[c.index]);
    }
    std::string line;
    badge.describe(line);
    EXPECT_NE(line.find(" shown=-1"), std::string::npos) << line;
}

TEST_F(BadgeTest, HoldsOneReferenceForThePictureItShows)
{
    Badge& badge = load("Badge", "");
    root.willAppear();
    badge.setCounter(3);
    EXPECT_EQ(cache().getReferenceCount("badges/three.png"), 1u);
    badge.setCounter(7); // the same picture: no new reference
    EXPECT_EQ(cache().getReferenceCount("badges/three.png"), 1u);
    badge.setCounter(1);
    EXPECT_EQ(cache().getReferenceCount("badges/three.png"), 0u);
    EXPECT_EQ(cache().getReferenceCount("badges/one.png"), 1u);
    // A new appearance starts empty; a purged screen gives its picture back.
    root.willAppear();
    EXPECT_EQ(shown(badge), -1);
    EXPECT_EQ(cache().getReferenceCount("badges/one.png"), 0u);
    badge.setCounter(2);
    // Disappearing alone keeps the picture's reference; it goes when the badge is deleted.
    root.willDisappear();
    root.didDisappear();
    EXPECT_EQ(cache().getReferenceCount("badges/two.png"), 1u);
    root.removeAllChildren();
    EXPECT_EQ(cache().getReferenceCount("badges/two.png"), 0u);
}

TEST_F(BadgeTest, AnUnsizedBadgeTakesThePicturesSize)
{
    Badge& badge = load("Badge", "x=\"5\" y=\"6\"");
    root.willAppear();
    badge.setCounter(1);
    EXPECT_EQ(badge.getFrame(), ofRectangle(5, 6, 16, 16));
    badge.setCounter(2);
    EXPECT_EQ(badge.getFrame(), ofRectangle(5, 6, 16, 16)); // sized now

    root.removeAllChildren();
    Badge& sized = load("Badge", "width=\"40\" height=\"30\"");
    root.willAppear();
    sized.setCounter(3);
    EXPECT_EQ(sized.getFrame(), ofRectangle(0, 0, 40, 30));

    // A picture the cache cannot give leaves the badge empty and its size alone;
    // names that leave the data folder are refused when the layout is read.
    root.removeAllChildren();
    // The refusals are printed while the layout is read, so the capture has to start before the
    // load.
    StdoutCapture capture;
    counters.load(root, "<Widget><Badge name=\"badge\"><File>../../etc/passwd</File><File>/etc/x.png</File>"
                        "<File>badges/missing.png</File></Badge></Widget>");
    std::string log = capture.finish();
    EXPECT_NE(log.find("badge picture ../../etc/passwd leaves the data folder"), std::string::npos) << log;
    EXPECT_NE(log.find("badge picture /etc/x.png leaves the data folder"), std::string::npos) << log;
    auto& missing = *dynamic_cast<Badge*>(root.findChild("badge", false));
    EXPECT_EQ(missing.getImageFiles(), std::vector<std::string>{"badges/missing.png"});
    root.willAppear();
    // The refused names are not kept, so a count of 1 picks missing.png, the sole entry left.
    missing.setCounter(1);
    EXPECT_EQ(missing.getImage(), nullptr);
    EXPECT_EQ(missing.getFrame(), ofRectangle(0, 0, 0, 0));
}

TEST_F(BadgeTest, IntegerEventDataSetsTheCount)
{
    Badge& badge = load("Badge", "events=\"e_a, e_b;;e_c\"");
    // Commas and semicolons both separate names; spaces around them and empty parts are dropped.
    EXPECT_EQ(badge.getEventNames(), (std::vector<std::string>{"e_a", "e_b", "e_c"}));
    root.willAppear();
    sendNamedEvent("e_a", EventValue(), EventValue(2));
    EXPECT_EQ(shown(badge), 1);
    sendNamedEvent("e_b", EventValue(), EventValue(1));
    EXPECT_EQ(shown(badge), 0);
    // Counts beyond 32 bits keep their meaning: a huge one shows the last picture, a hugely
    // negative one empties the badge.
    sendNamedEvent("e_c", EventValue(), EventValue(int64_t{5000000000}));
    EXPECT_EQ(shown(badge), 2);
    sendNamedEvent("e_a", EventValue(), EventValue(int64_t{-5000000000}));
    EXPECT_EQ(shown(badge), -1);
    // Starts from index 1 because the data below holds zeros: if one were read as a count, the
    // badge would turn empty.
    sendNamedEvent("e_a", EventValue(), EventValue(2));

    // Other kinds of data, and no data, change nothing.
    Json json("{\"count\":0}");
    std::vector<std::string> list{"0"};
    sendNamedEvent("e_a", EventValue(), EventValue(&json));
    sendNamedEvent("e_a", EventValue(), EventValue("0"));
    sendNamedEvent("e_a", EventValue(), EventValue(list));
    sendNamedEvent("e_a");
    EXPECT_EQ(shown(badge), 1);

    root.willDisappear();
    root.didDisappear();
    sendNamedEvent("e_a", EventValue(), EventValue(1));
    EXPECT_EQ(shown(badge), 1); // not listening while hidden
}

TEST_F(BadgeTest, EpisodeBadgeCountsTheNewPackagesOfItsType)
{
    GameFlow& flow = counters.loadFlow();
    for (auto& [name, game] : flow.getGames())
        game->set("new", "0");
    flow.getGame("q1")->set("new", "1");
    flow.getGame("q2")->set("new", "1");
    flow.getGame("m1")->set("new", "1"); // of another type

    auto& badge = load<EpisodeBadge>("EpisodeBadge", "game_type=\"quest\" events=\"e_game_unlocked\"");
    root.willAppear();
    EXPECT_EQ(shown(badge), 1);
    flow.getGame("q2")->set("new", "0");
    // The event just prompts a new count. With q2 no longer new, q1 alone remains and gives index
    // 0, whereas taking the 3 as the count would give 2.
    sendNamedEvent("e_game_unlocked", EventValue(), EventValue(3)); // the data is not the count
    EXPECT_EQ(shown(badge), 0);

    root.removeAllChildren();
    // Without a game_type nothing is counted, although q1 and m1 are still marked new.
    auto& untyped = load<EpisodeBadge>("EpisodeBadge", "");
    root.willAppear();
    EXPECT_EQ(shown(untyped), -1);
}

TEST_F(BadgeTest, QuestProgressBadgeShowsTheTensSinceTheLastLook)
{
    GameFlow& flow = counters.loadFlow();
    flow.unlockGame("q1", true);
    flow.setCurrentGame("q1");
    ASSERT_NE(flow.getCurrentGame(), nullptr);
    FixedProgressGame::forced = true;
    FixedProgressGame::counts = {47, 100};
    auto& badge = load<QuestProgressBadge>("QuestProgressBadge", "");
    struct Case {
        const char* lastViewed;
        int index;
        bool visible;
    } cases[] = {{"20", 1, true}, {"40", -1, false}, {"60", -1, false}, {"0", 2, true}};
    // Progress is fixed at 47 of 100. From 20 that is two full tens, index 1; from 0 it is four,
    // capped at the last picture, index 2. From 40 no ten is full and 60 lies ahead of the
    // progress, so both hide the badge.
    for (const Case& c : cases) {
        flow.getCurrentGame()->set("last_viewed_progress", c.lastViewed);
        // Starts from the opposite of the expected visibility, so appearing has to change it.
        badge.setVisible(!c.visible);
        root.willAppear();
        EXPECT_EQ(shown(badge), c.index) << c.lastViewed;
        EXPECT_EQ(badge.isVisible(), c.visible) << c.lastViewed;
    }
}

TEST_F(BadgeTest, QuestProgressBadgeWithoutAPackageKeepsItsVisibility)
{
    ASSERT_EQ(counters.env.application().getGameFlow()->getCurrentGame(), nullptr);
    auto& badge = load<QuestProgressBadge>("QuestProgressBadge", "");
    // Both values are tried, since a badge that always showed or always hid itself would pass with
    // one of them.
    for (bool visible : {true, false}) {
        badge.setVisible(visible);
        root.willAppear();
        EXPECT_EQ(shown(badge), -1);
        EXPECT_EQ(badge.isVisible(), visible);
    }
}

} // namespace
