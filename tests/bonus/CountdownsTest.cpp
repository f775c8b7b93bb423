// The offer countdowns (in-app timer, starter kit timer) and the starter kit
// control of the shop.
#include "BonusTestSupport.h"

#include "bonus/AutoOffers.h"
#include "bonus/InappTimer.h"
#include "bonus/StarterKitControl.h"
#include "bonus/StarterKitTimer.h"
#include "core/EventDispatcher.h"
#include "core/XmlUtils.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

using namespace bonustest;

namespace {

// A label that counts its texts.
class CountingLabel : public Label {
public:
    // Notes the text and still passes it on, so the label keeps working as usual while the test
    // counts how often it is written.
    void setText(bool textIsId, const std::string& text) override
    {
        writes.push_back(text);
        Label::setText(textIsId, text);
    }
    std::vector<std::string> writes;
};

// Owns a widget of class W with a counting child "time".
template <class W>
struct Timed {
    // The widgets find their label by the name "time". Ownership goes to the widget, so label
    // stays valid exactly as long as this struct and needs no delete.
    Timed()
    {
        label = new CountingLabel;
        label->setName("time");
        label->setOwnedByParent(true);
        widget.addChild(label, 0, false);
    }
    W widget;
    CountingLabel* label;
};

class CountdownsTest : public ::testing::Test {
protected:
    // AutoOffers is one instance shared by the whole program. Resetting it before and after keeps
    // an offer started in one test from closing the starter kit window in another.
    void SetUp() override { AutoOffers::instance()->resetForTests(); }
    void TearDown() override { AutoOffers::instance()->resetForTests(); }
    // The clock is set before the update, because the countdowns take the remaining time from it
    // and not from the 20 ms step.
    void frameAt(Widget& widget, int64_t seconds)
    {
        env.setWallClock(seconds);
        widget.update(JTime::fromMilliseconds(20));
    }
    BonusEnvironment env;
};

TEST_F(CountdownsTest, TheInappTimerShowsWholeSecondsUntilItsEnd)
{
    env.start();
    const int64_t now = BonusEnvironment::kNow;
    Timed<InappTimer> timer;
    timer.widget.willAppear();
    EXPECT_FALSE(timer.widget.isVisible()) << "no end: hidden";

    // With one second left, two frames in the same second write the text once. At now + 1 nothing
    // is left: the widget hides and the label keeps its last text.
    timer.widget.setEndTime(now + 1);
    EXPECT_TRUE(timer.widget.isVisible());
    frameAt(timer.widget, now);
    frameAt(timer.widget, now);
    ASSERT_EQ(timer.label->writes.size(), 1u) << "written when the seconds change only";
    EXPECT_NE(timer.label->writes[0].find('1'), std::string::npos) << timer.label->writes[0];
    frameAt(timer.widget, now + 1);
    EXPECT_FALSE(timer.widget.isVisible());
    EXPECT_EQ(timer.label->writes.size(), 1u) << "0 is never written";

    // A longer span counts down; an end of 0 hides it at the next update.
    timer.widget.setEndTime(now + 3 * 3600);
    frameAt(timer.widget, now + 1);
    frameAt(timer.widget, now + 61);
    // One write from the short span, then one at 10799 and one at 10739 seconds left.
    EXPECT_EQ(timer.label->writes.size(), 3u);
    EXPECT_TRUE(timer.widget.isVisible());
    // Clearing the end does not hide the widget by itself; the next update does.
    timer.widget.setEndTime(0);
    EXPECT_TRUE(timer.widget.isVisible());
    frameAt(timer.widget, now + 62);
    EXPECT_FALSE(timer.widget.isVisible());
}

// The window is 172800 seconds, or 48 hours, from the first run, and its last second still counts.
// willAppear() looks at the window alone, and the first update also takes the purchase into
// account. So the bought kit at now + 10 is visible first and hidden after one frame.
TEST_F(CountdownsTest, TheStarterKitTimerRunsThroughItsWindowUntilTheKitIsBought)
{
    env.start();
    const int64_t now = BonusEnvironment::kNow;
    env.config().setInt("notify_first_run_time", now);
    struct Case {
        int64_t at;
        bool bought;
        bool shown;  // after the first update
    };
    for (const Case& c : {Case{now, false, true}, Case{now + 172800, false, true}, Case{now + 172801, false, false},
                          Case{now + 10, true, false}}) {
        env.setWallClock(c.at);
        env.config().setBool("social_net_starter_kit_bought", c.bought);
        // A new timer for each case, so neither its running state nor its written texts carry
        // over.
        Timed<StarterKitTimer> timer;
        timer.widget.willAppear();
        EXPECT_EQ(timer.label->isVisible(), c.at - now <= 172800) << c.at - now;
        frameAt(timer.widget, c.at);
        EXPECT_EQ(timer.label->isVisible(), c.shown) << c.at - now;
        EXPECT_EQ(timer.widget.isRunning(), c.shown) << c.at - now;
        if (c.shown) {
            EXPECT_FALSE(timer.label->writes.empty());
        }
    }
    // A fresh install counts down from 48 hours.
    env.setWallClock(now);
    env.config().setBool("social_net_starter_kit_bought", false);
    Timed<StarterKitTimer> fresh;
    fresh.widget.willAppear();
    frameAt(fresh.widget, now);
    EXPECT_EQ(fresh.label->getText(), formatTimeSpan(172800, fresh.label->getTextColor(), 0));
}

TEST_F(CountdownsTest, TheStarterKitControlShowsTheKitOrTheOtherEntries)
{
    // The offers file and the presets have to exist before env.start().
    env.dir().write("data/auto_offers_presets.xml",
                    "<Presets><Offer id=\"auto_offer_gt_32_elements\" period=\"600\" bonus_type=\"inapp_mana_x2\" "
                    "inapp_info_id=\"inapp3\"/></Presets>");
    env.presets = {{"inapp3_x2", "{\"id\":\"mana1000_x2\",\"what\":\"mana1000\"}"},
                   {"inapp_mulx2_bonuses_enabled", "1"}};
    env.start();
    env.config().setInt("notify_first_run_time", BonusEnvironment::kNow);
    EventLog changes({"event_scrollview_content_changed"});
    StarterKitControl control;
    auto* kit = new Widget;
    kit->setName("inappStarterKit");
    auto* other = new Widget;
    other->setName("inapp1");
    // Both children pass to the control, so the raw pointers stay usable while it lives.
    for (Widget* child : {kit, other}) {
        child->setOwnedByParent(true);
        control.addChild(child, 0, false);
    }
    control.willAppear();
    EXPECT_TRUE(kit->isVisible());
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(changes.take().size(), 1u);

    // The application marks the kit bought before the control hears the purchase.
    sendNamedEvent("event_inapp_buy");
    EXPECT_TRUE(kit->isVisible()) << "another purchase changes nothing";
    // Only sets the flags. The kit stays visible until the control hears the next purchase event
    // and looks at them again.
    markStarterKitBought();
    EXPECT_TRUE(env.config().getBool("inapp_made"));
    sendNamedEvent("event_inapp_buy");
    EXPECT_FALSE(kit->isVisible());
    EXPECT_TRUE(other->isVisible());
    // Each of the two purchase events announced a content change, also the one that altered
    // nothing on screen.
    EXPECT_EQ(changes.take().size(), 2u);

    // An offer on inapp3 closes the window too.
    env.config().setBool("social_net_starter_kit_bought", false);
    // With the flag cleared and the window still open the kit comes back, which sets the stage for
    // the offer to close it.
    control.refresh();
    EXPECT_TRUE(kit->isVisible());
    env.config().setBool("auto_offers_enabled", true);
    AutoOffers::instance()->tick(40);
    control.refresh();
    EXPECT_FALSE(kit->isVisible());

    // Off screen it no longer listens; without a kit child it changes nothing.
    control.didDisappear();
    // Throws away what has been collected so far, so that an empty log below proves the control no
    // longer reacts.
    changes.take();
    sendNamedEvent("event_inapp_buy");
    EXPECT_TRUE(changes.lines.empty());
    StarterKitControl empty;
    empty.willAppear();
    EXPECT_TRUE(changes.lines.empty());
    empty.didDisappear();
}

} // namespace
