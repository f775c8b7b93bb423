// The promotion widgets over small trees: the main-menu banner's timeline and
// sides, its touches, the episode panel's "seen" clock, the result button
// standing in for another button, and the locks the widgets hold.
#include "PromoTestSupport.h"

#include "ads/ArtefactPromoOperator.h"
#include "ads/ArtefactPromoWidget.h"
#include "ads/EpisodePromoWidget.h"
#include "ads/MainMenuPromoWidget.h"
#include "ads/PromoSlotItem.h"
#include "ads/ReactionResultPromoWidget.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/JTime.h"
#include "ui/JImage.h"

#include <tinyxml.h>

#include <cmath>
#include <memory>
#include <string>

using namespace promotest;

namespace {

// Drives the promotion widgets by hand through appearing, timed updates, touches and disappearing,
// then compares their state with the statistics lines, the opened links and the manager's hold
// count. The fixture applies one list and puts its picture in place before each test, so a widget
// finds a ready item when it asks for one. Widgets built from XML attributes hang under a shared
// root of 320 by 480, against which sides and visibility are measured. No clock runs by itself:
// time passes just as far as a test calls update. A widget that took an item holds the manager
// until didDisappear, so the tests pair the two calls.
class PromoWidgetsTest : public PromoTest {
protected:
    // The base SetUp must come first: it installs the device and services and resets the manager
    // that the list is applied to.
    void SetUp() override
    {
        PromoTest::SetUp();
        ScreenScaler::instance().setDesignSize(320, 480);
        root.setFrame(ofRectangle(0, 0, 320, 480));
        std::vector<std::string> entries;
        // The three entries share id 12, version 3 and the file name, and the local path is built
        // from exactly these. One arrive call therefore makes all three ready. The image name
        // follows the type, except that "episodes_all" needs "episode_promo_image".
        for (const char* type : {"main_menu", "episodes_all", "reactionresult"}) {
            const std::string image = std::string(type == std::string("episodes_all") ? "episode" : type) +
                                      "_promo_image";
            entries.push_back(entry(12, type, 1, 1, fileItem(image, "p.png", 3) + "," + linkItem("https://promo.example/vask")));
        }
        PromoManager::instance().applyJson(list(entries), false);
        arrive(12, "p.png", 3);
    }

    // Builds a widget from a one-element XML text and hangs it under root, which then owns it. The
    // tests keep the plain pointer for calls but never delete it.
    template <class W>
    W* add(const std::string& attributes, const char* tag = "Widget")
    {
        TiXmlDocument document;
        document.Parse(("<" + std::string(tag) + " " + attributes + "/>").c_str());
        auto* widget = new W();
        widget->loadFromXml("t/promo.xml", document.RootElement());
        widget->setOwnedByParent(true);
        root.addChild(widget, 100, true);
        return widget;
    }
    // Feeds fixed steps to one widget, not to the tree. The small tolerance keeps rounding in the
    // summed steps from adding an extra update: 0.45 s at 0.05 s gives nine updates.
    static void run(Widget& widget, double seconds, double step = 0.05)
    {
        for (double t = 0; t < seconds - 1e-9; t += step)
            widget.update(JTime::fromMilliseconds(step * 1000.0));
    }

    Widget root;
};

} // namespace

TEST_F(PromoWidgetsTest, MainMenuBannerTimeline)
{
    // Centred exactly on the design screen: slides in from the right.
    auto* banner = add<MainMenuPromoWidget>(R"(name="promo" x="110" y="300" width="100" height="50")");
    // The picture is added by hand because the pulse is read from its scale, while the slide is
    // read from the banner's position.
    auto* image = new JImage("promo_image");
    image->setFrame(ofRectangle(0, 0, 100, 50));
    image->setOwnedByParent(true);
    banner->addChild(image, 1, true);
    banner->willAppear();
    EXPECT_EQ(PromoManager::instance().getHolds(), 0) << "idle: no item, no lock";
    // The centre is 110 + 100 / 2 = 160, exactly half of 320, so this pins the tie: the start is x
    // = 320, just past the right edge, with y unchanged.
    EXPECT_EQ(banner->getHiddenPosition(), ofPoint(320, 300));

    // A zero-length update is enough to take the item and the lock without using up any of the
    // timeline.
    banner->update(JTime());
    ASSERT_EQ(banner->getState(), 1);
    EXPECT_EQ(PromoManager::instance().getHolds(), 1);
    ASSERT_NE(banner->getItem(), nullptr);
    EXPECT_EQ(banner->getItem()->entryId(), 12);
    // Frames of 10 ms; each change of state starts its clock on the next frame.
    const double step = 0.01;
    double t = 0.0;
    // The ends are absolute times on the shared t, not durations: until(2.51) after until(1.99)
    // runs just the 0.52 s between them.
    auto until = [&](double end) {
        for (; t < end - 1e-9; t += step)
            banner->update(JTime::fromMilliseconds(step * 1000.0));
    };
    // Hidden for 2 s, then 1 s in, about halfway at 2.5 s.
    until(1.99);
    EXPECT_FALSE(banner->isVisible());
    until(2.51);
    EXPECT_TRUE(banner->isVisible());
    // Halfway between 320 and 110 is 215; the tolerance leaves room for the frames lost at state
    // changes.
    EXPECT_NEAR(banner->getPosition().x, 215.0f, 6.0f);
    until(3.05);
    EXPECT_EQ(banner->getState(), 3);
    EXPECT_FLOAT_EQ(banner->getPosition().x, 110.0f);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test
    // that leaves the rest of the parameters open.
    EXPECT_EQ(stats.lines.back().rfind("promo_2_0_main_menu_promo_showed link=https%3A%2F%2Fpromo.example%2Fvask", 0),
              0u);
    // Pulses between 6 s and 9 s by at most 5 % of the picture.
    float largest = 0.0f, outside = 0.0f;
    // Deviations are gathered inside 6.1 to 8.9 s and outside 5.95 to 9.15 s. The gaps between are
    // not judged, since the state changes shift the pulse by a few frames.
    for (; t < 16.9; t += step) {
        banner->update(JTime::fromMilliseconds(step * 1000.0));
        const float deviation = std::fabs(image->getScaleX() - 1.0f);
        if (t > 6.1 && t < 8.9)
            largest = std::max(largest, deviation);
        else if (t < 5.95 || t > 9.15)
            outside = std::max(outside, deviation);
    }
    // The lower bound proves that a pulse took place; without it a picture that never scales would
    // pass the upper one.
    EXPECT_GT(largest, 0.04f);
    EXPECT_LE(largest, 0.05f + 1e-4f);
    EXPECT_EQ(outside, 0.0f);
    EXPECT_TRUE(banner->isVisible()) << "sliding out";
    // Gone by 17 s (and the few frames of its state changes); the next update takes the next item.
    until(17.1);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(banner->getState(), 1);
    banner->didDisappear();
    EXPECT_EQ(PromoManager::instance().getHolds(), 0);
}

TEST_F(PromoWidgetsTest, MainMenuSidesAndTouches)
{
    // With no animation named, the centre 20 + 50 = 70 lies left of 160, so the banner starts at x
    // = -100, its own width outside. The named sides override this and move one coordinate,
    // leaving the other at its resting value.
    const struct {
        const char* attributes;
        ofPoint start;
    } sides[] = {
        {R"(x="20" y="300" width="100" height="50")", ofPoint(-100, 300)},
        {R"(x="20" y="300" width="100" height="50" show_animation="SlideFromLeft")", ofPoint(-100, 300)},
        {R"(x="20" y="300" width="100" height="50" show_animation="SlideFromRight")", ofPoint(320, 300)},
        {R"(x="20" y="300" width="100" height="50" show_animation="SlideFromTop")", ofPoint(20, -50)},
        {R"(x="20" y="300" width="100" height="50" show_animation="SlideFromBottom")", ofPoint(20, 480)},
    };
    for (const auto& side : sides) {
        auto* banner = add<MainMenuPromoWidget>(side.attributes);
        EXPECT_EQ(banner->getHiddenPosition(), side.start) << side.attributes;
        root.removeChild(banner);
    }
    auto* banner = add<MainMenuPromoWidget>(R"(x="20" y="300" width="100" height="50" show_animation="SlideFromTop")");
    banner->willAppear();
    // Just past the 2 s of hiding, the banner has barely begun its way from y = -50 to 300.
    run(*banner, 2.15);
    EXPECT_NEAR(banner->getPosition().y, -50.0f, 10.0f) << "starts at -height";
    // A press that leaves before release opens nothing; one released inside does.
    EXPECT_TRUE(banner->touchDown(ofPoint(50, banner->getPosition().y + 25)));
    banner->touchUp(ofPoint(200, 100));
    EXPECT_TRUE(device->links.empty());
    // Another second ends the slide, so the frame is now 20 to 120 by 300 to 350: (5, 5) misses it
    // and (50, 320) hits.
    run(*banner, 1.0);
    EXPECT_FALSE(banner->touchDown(ofPoint(5, 5)));
    EXPECT_TRUE(banner->touchDown(ofPoint(50, 320)));
    banner->touchUp(ofPoint(51, 321));
    EXPECT_EQ(device->links, std::vector<std::string>{"https://promo.example/vask"});
    EXPECT_EQ(stats.lines.back().rfind("promo_2_0_main_menu_promo_click link=", 0), 0u);
    banner->didDisappear();
}

TEST_F(PromoWidgetsTest, EpisodePanelCountsAsSeenWithItsCentreOnScreen)
{
    // Half off the left edge, the centre still inside.
    auto* panel = add<EpisodePromoWidget>(R"(x="-40" y="100" width="100" height="60")");
    panel->willAppear();
    ASSERT_NE(panel->getItem(), nullptr);
    EXPECT_TRUE(panel->isVisible());
    run(*panel, 0.45);
    EXPECT_FALSE(panel->wasShown());
    run(*panel, 0.1);
    EXPECT_TRUE(panel->wasShown());
    EXPECT_EQ(stats.lines.back().rfind("promo_2_0_episode_promo_showed", 0), 0u);
    panel->didDisappear();

    // The centre leaves at 0.4 s and comes back: the half second starts again.
    panel->willAppear();
    run(*panel, 0.4);
    // At x = -90 the centre is at -40, off screen. A clock that merely paused would reach 0.4 +
    // 0.45 = 0.85 s and count the panel as seen, so the false below proves a restart.
    panel->setPosition(-90, 100);
    run(*panel, 0.1);
    panel->setPosition(-40, 100);
    run(*panel, 0.45);
    EXPECT_FALSE(panel->wasShown());
    run(*panel, 0.1);
    EXPECT_TRUE(panel->wasShown());
    panel->didDisappear();
    EXPECT_EQ(PromoManager::instance().getHolds(), 0);
}

TEST_F(PromoWidgetsTest, ResultButtonStandsInForWiki)
{
    auto* wiki = add<Widget>(R"(name="wiki" x="10" y="10" width="40" height="40")");
    auto* button = add<ReactionResultPromoWidget>(
        R"(name="promo_button" x="10" y="10" width="40" height="40" replace_button_with_name="wiki")",
        "ReactionResultPromoWidget");
    // With 2 and a countdown of 0 the button shows on the first screen and on every second one
    // after it. The event sent after each screen moves the countdown on.
    config.setUInt(cfgkey::promo_2_0_reaction_show_element, 2);
    config.setUInt(cfgkey::promo_2_0_reaction_show_element_current, 0);
    std::string seen;
    for (int screen = 0; screen < 4; ++screen) {
        button->willAppear();
        button->didAppear();
        // Each screen adds two characters, button then wiki, so "P-" means the button replaced
        // wiki and "-w" that wiki stayed. "P-" followed by "-w" also shows that wiki comes back.
        seen += button->isVisible() ? "P" : "-";
        seen += wiki->isVisible() ? "w" : "-";
        button->didDisappear();
        sendNamedEvent(kEventReturnToGameFromReaction);
    }
    EXPECT_EQ(seen, "P--wP--w");
    EXPECT_EQ(PromoManager::instance().getHolds(), 0);
}

TEST_F(PromoWidgetsTest, TwoWidgetsHoldTwoLocks)
{
    auto* banner = add<MainMenuPromoWidget>(R"(x="20" y="300" width="100" height="50")");
    auto* panel = add<EpisodePromoWidget>(R"(x="20" y="100" width="100" height="60")");
    banner->willAppear();
    // The banner takes its lock in an update, the panel already in willAppear; without this call
    // there would be one hold.
    banner->update(JTime());
    panel->willAppear();
    EXPECT_EQ(PromoManager::instance().getHolds(), 2);
    const std::string next = list({entry(40, "main_menu", 1, 1, "")});
    // With two holds the new list is put off. The first release leaves one hold and changes
    // nothing; the last one applies the list, and entry 40 replaces the old ones.
    PromoManager::instance().applyJson(next, true);
    EXPECT_TRUE(PromoManager::instance().hasDeferred());
    banner->didDisappear();
    EXPECT_TRUE(PromoManager::instance().hasDeferred());
    panel->didDisappear();
    EXPECT_FALSE(PromoManager::instance().hasDeferred());
    EXPECT_EQ(PromoManager::instance().getEntries("").at(0)->getId(), 40);
}

TEST_F(PromoWidgetsTest, AnArtefactCellWithoutItsLayoutTakesNothingCountsNothingAndSaysSoOnce)
{
    PromoManager::instance().applyJson(
        list({entry(13, "artefact", 1, 1, fileItem("artefact_promo_image", "a.png") + "," + linkItem("https://a.example/"))}),
        false);
    arrive(13, "a.png");
    // Makes sure an item is on offer, so that the cell's empty hands below come from its lacking
    // layout.
    ASSERT_TRUE(ArtefactPromoOperator::instance().hasReadyItem());
    // No layout folder here: the cell's file is missing.
    ArtefactPromoWidget cell;
    cell.setXmlFile(ArtefactPromoWidget::kLayoutFile);
    testing::internal::CaptureStderr();
    // Two rounds are needed to show that the message is not repeated when the cell appears again.
    for (int shown = 0; shown < 2; ++shown) {
        cell.willAppear();
        cell.didAppear();
        cell.click();
        cell.didDisappear();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(cell.hasLayout());
    EXPECT_EQ(cell.getItem(), nullptr);
    EXPECT_EQ(PromoManager::instance().getHolds(), 0);
    EXPECT_TRUE(stats.lines.empty());
    EXPECT_TRUE(device->links.empty());
    size_t lines = 0;
    // Moving on by one character after each match counts every occurrence of the text, not just
    // whether it is there.
    for (size_t at = log.find("artefact cell"); at != std::string::npos; at = log.find("artefact cell", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    // The item is still there for a cell that can show it.
    EXPECT_TRUE(ArtefactPromoOperator::instance().hasReadyItem());
}
