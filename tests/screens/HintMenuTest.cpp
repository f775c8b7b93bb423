// The hint menu: its items' counts, timers, bars and ad offers, their buttons,
// the menu's touches and events, and its place above the portrait screen's
// "hints" control with the screen's touch rules around it.
#include "HintTestSupport.h"

#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/XmlUtils.h"
#include "graphics/ScreenScaler.h"
#include "screens/HintDialog.h"
#include "screens/LayoutGroups.h"
#include "screens/StaticHintItem.h"
#include "ui/JButton.h"
#include "ui/Label.h"
#include "ui/ProgressBarWidget.h"
#include "ui/XmlDocumentCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace hinttest;

namespace {

// Builds one item of the menu layout. The x positions come out as 4, 102 and 200, so the last item
// ends at 296, inside the menu's width of 300. The digit is both the item's name and the end of
// its ad panel's name, as in "hint_for_ad_2".
std::string hintMenuItem(int level)
{
    const std::string n = std::to_string(level);
    // The two use buttons and the ad panel share the rectangle (8, 66, 80, 20), so which of them
    // is visible decides what the player sees there. The label "text" lies inside "use_disable".
    return "<StaticHintItem name=\"" + n + "\" x=\"" + std::to_string(4 + (level - 1) * 98) +
           "\" y=\"4\" width=\"96\" height=\"90\">"
           "<Image name=\"icon_off\" width=\"40\" height=\"40\"/><Image name=\"icon_on\" width=\"40\" height=\"40\"/>"
           "<Button name=\"buy\" x=\"70\" width=\"20\" height=\"20\"/>"
           "<Text name=\"remain\" y=\"40\" width=\"96\" height=\"10\" text=\"\"/>"
           "<Text name=\"time\" y=\"50\" width=\"96\" height=\"10\" color=\"FF102030\" text=\"\"/>"
           "<ProgressBarWidget name=\"bar\" y=\"60\" width=\"80\" height=\"4\">"
           "<Image name=\"bkg\" width=\"80\" height=\"4\"/><Image name=\"bar\" width=\"80\" height=\"4\"/>"
           "</ProgressBarWidget>"
           "<Button name=\"use_enable\" x=\"8\" y=\"66\" width=\"80\" height=\"20\"/>"
           "<Button name=\"use_disable\" x=\"8\" y=\"66\" width=\"80\" height=\"20\">"
           "<Text name=\"text\" width=\"80\" height=\"20\" text=\"HINT_GET\"/></Button>"
           "<Widget name=\"hint_for_ad_" + n + "\" x=\"8\" y=\"66\" width=\"80\" height=\"20\">"
           "<Button name=\"ad_button\" width=\"80\" height=\"20\"/></Widget>"
           "</StaticHintItem>";
}

// A menu 300 x 100 with its anchor at (40, -20); `anchor` false leaves it out.
std::string hintMenuLayout(bool anchor = true)
{
    std::string text = "<HintDialog x=\"12\" y=\"300\" width=\"300\" height=\"100\">"
                       "<Image name=\"bkg\" width=\"300\" height=\"100\" z=\"0\"/>"
                       "<Image name=\"bkg_tail\" x=\"30\" y=\"-10\" width=\"20\" height=\"10\" z=\"0\"/>";
    if (anchor)
        text += "<Widget name=\"anchor\" x=\"40\" y=\"-20\" width=\"1\" height=\"1\"/>";
    for (int level = 1; level <= 3; ++level)
        text += hintMenuItem(level);
    return text + "</HintDialog>";
}

// Keeps the chosen levels in order, so a test can also tell that a click did not reach the
// delegate.
struct ChosenLevels : HintDialogDelegate {
    void onHintChosen(int level) override { levels.push_back(level); }
    std::vector<int> levels;
};

// Looks for the item first and then for the part at any depth inside it, because the items use the
// same part names. The result is null when the item or part is missing or the part is not a T;
// most callers use it unchecked, so a wrong name crashes the test.
template <class T>
T* hintPart(Widget& root, const std::string& item, const std::string& name)
{
    Widget* level = root.findChild(item, false);
    return level != nullptr ? dynamic_cast<T*>(level->findChild(name, true)) : nullptr;
}

class HintMenuTest : public ::testing::Test {
protected:
    // The layout must be on disk before a test builds its menu.
    void SetUp() override { world.env.writeLayout(HintDialog::kDefaultLayoutFile, hintMenuLayout()); }

    // The item's visible parts, in a fixed order of names.
    static std::string shownParts(Widget& menu, const std::string& item)
    {
        // The names are joined in the order of the list below, so expected strings must follow it.
        // "text" can appear without "use_disable", its parent, because each part is asked for its
        // own visibility.
        std::string out;
        for (const char* name : {"use_enable", "use_disable", "text", "icon_on", "icon_off", "time"}) {
            Widget* part = hintPart<Widget>(menu, item, name);
            if (part != nullptr && part->isVisible())
                out += std::string(out.empty() ? "" : " ") + name;
        }
        // The panel's name differs from item to item, so it is looked up apart from the list and
        // reported simply as "ad".
        Widget* panel = hintPart<Widget>(menu, item, "hint_for_ad_" + item);
        if (panel != nullptr && panel->isVisible())
            out += " ad";
        return out;
    }

    HintWorld world;
};

} // namespace

TEST_F(HintMenuTest, ItemsShowCountsTimersAndTheAdOffer)
{
    // The service answers inside the call that asks, so the ad panel can be checked right after
    // willAppear(), with no frame in between.
    RecordingAdService ads;
    world.env.device().gameType = Device::GAME_TYPE_FREE;
    ChosenLevels chosen;
    HintDialog menu;
    menu.setDelegate(&chosen);

    // Owned hints: the count, no ad panel whatever the ad service says.
    world.setHints(1, 2);
    menu.willAppear();
    EXPECT_EQ(shownParts(menu, "1"), "use_enable text icon_on");
    EXPECT_EQ(hintPart<Label>(menu, "1", "remain")->getText(), "2");
    // With hints in hand the presence question is not even asked.
    EXPECT_EQ(ads.asked, (std::vector<std::string>{}));
    menu.didDisappear();

    // None left, an offer allowed and a video ready: the panel replaces both
    // use buttons until the next appearance, also once a hint has come.
    world.setHints(1, 0);
    menu.willAppear();
    EXPECT_EQ(ads.asked, (std::vector<std::string>{"1"}));
    EXPECT_EQ(shownParts(menu, "1"), "icon_on icon_off time ad");
    world.setHints(1, 1);
    menu.update(JTime::fromMilliseconds(20));
    // The frame's update picks up the new count and drops the timer and "icon_off", but the offer
    // made at willAppear() stays.
    EXPECT_EQ(shownParts(menu, "1"), "text icon_on ad");
    menu.didDisappear();
    menu.willAppear();
    EXPECT_EQ(shownParts(menu, "1"), "use_enable text icon_on");
    menu.didDisappear();

    // Without a video the use button stays.
    ads.present = false;
    world.setHints(1, 0);
    menu.willAppear();
    EXPECT_EQ(shownParts(menu, "1"), "use_disable icon_on icon_off time");
    menu.didDisappear();
}

TEST_F(HintMenuTest, TheTimerCountsDownAndNeverShowsANegativeSpan)
{
    HintDialog menu;
    // The timer shows only while the count is zero, so the level is emptied first.
    world.setHints(1, 0);
    struct Case {
        int64_t next;
        long shown;
        double bar;
    };
    // The expected bars fit a wait of 60 seconds: 30 left gives 1 - 30/60 = 0.5, and 60 left gives
    // 0. A time at or before now counts as nothing left, which fills the bar.
    const Case cases[] = {
        {kNow + 30, 30, 0.5},
        {kNow + 60, 60, 0.0},
        // Before the goods' first update, and once the countdown has run out.
        {0, 0, 1.0},
        {kNow - 100, 0, 1.0},
    };
    for (const Case& c : cases) {
        world.config().setUInt("hint1_timeout", static_cast<uint64_t>(c.next));
        menu.willAppear();
        Label* time = hintPart<Label>(menu, "1", "time");
        // The label's own colour goes into the expected text, because formatTimeSpan() takes the
        // colour as an argument.
        EXPECT_EQ(time->getText(), formatTimeSpan(c.shown, time->getTextColor(), 0)) << c.next;
        EXPECT_DOUBLE_EQ(hintPart<ProgressBarWidget>(menu, "1", "bar")->getValue(), c.bar) << c.next;
        EXPECT_EQ(shownParts(menu, "1"), "use_disable icon_on icon_off time") << c.next;
        menu.didDisappear();
    }
    // The clock moves on: the next frame shows the new span.
    world.config().setUInt("hint1_timeout", static_cast<uint64_t>(kNow + 30));
    menu.willAppear();
    // Only the clock moves; the stored time stays at kNow + 30. That leaves 15 seconds, and the
    // bar becomes 1 - 15/60 = 0.75.
    world.env.application().setCurrentTime(kNow + 15);
    menu.update(JTime::fromMilliseconds(20));
    Label* time = hintPart<Label>(menu, "1", "time");
    EXPECT_EQ(time->getText(), formatTimeSpan(15, time->getTextColor(), 0));
    EXPECT_DOUBLE_EQ(hintPart<ProgressBarWidget>(menu, "1", "bar")->getValue(), 0.75);
    // A hint of level 3 does not recharge here: no timer.
    world.setHints(3, 0);
    menu.update(JTime::fromMilliseconds(20));
    EXPECT_EQ(shownParts(menu, "3"), "use_disable text icon_off");
    menu.didDisappear();
}

TEST_F(HintMenuTest, ButtonsUseGoToTheShopOrAskForAnAd)
{
    HintEventLog log({"event_ad_hint_clicked"});
    ChosenLevels chosen;
    HintDialog menu;
    // Level 2 has a hint and level 1 has none, so the test has a working use button and a
    // "use_disable" button side by side.
    world.setHints(2, 1);
    world.setHints(1, 0);

    // Outside a menu with a delegate nothing happens.
    menu.willAppear();
    hintPart<JButton>(menu, "2", "use_enable")->performClick();
    hintPart<JButton>(menu, "2", "buy")->performClick();
    EXPECT_TRUE(world.services.switches.empty());
    menu.didDisappear();

    // The delegate is set between two showings; the same clicks that did nothing before must now
    // act.
    menu.setDelegate(&chosen);
    menu.willAppear();
    hintPart<JButton>(menu, "2", "use_enable")->performClick();
    EXPECT_EQ(chosen.levels, std::vector<int>{2});
    hintPart<JButton>(menu, "2", "buy")->performClick();
    // Going to the shop also queues a message naming the good to scroll to. Popping takes the
    // message off the list, so the next read sees only the one from the "use_disable" click.
    EXPECT_EQ(world.popMessage("q_scroll_to_element"), "{ \"scrollID\" : \"scroll_field\", \"itemID\" : \"hint2\" }");
    hintPart<JButton>(menu, "1", "use_disable")->performClick();
    EXPECT_EQ(world.popMessage("q_scroll_to_element"), "{ \"scrollID\" : \"scroll_field\", \"itemID\" : \"hint1\" }");
    EXPECT_EQ(world.services.switches, (std::vector<std::string>{"Shop", "Shop"}));
    // The ad button sends an event with the good's name and does not go through the delegate, so
    // the chosen levels stay as they were.
    hintPart<JButton>(menu, "1", "ad_button")->performClick();
    EXPECT_EQ(log.lines, std::vector<std::string>{"event_ad_hint_clicked hint1"});
    EXPECT_EQ(chosen.levels, std::vector<int>{2});
    menu.didDisappear();
}

TEST_F(HintMenuTest, TheMenuTakesEveryTouchAndRelaysTheAdService)
{
    HintEventLog log({"e_dialog_show", "e_dialog_hide", "event_open_hint_dialog"});
    // Held by pointer so the menu can be destroyed while it is shown, at the end of the test.
    auto menu = std::make_unique<HintDialog>();
    menu->willAppear();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"e_dialog_show -", "event_open_hint_dialog -"}));
    // Frame (12, 300, 300, 100): inside is swallowed, outside dismisses.
    EXPECT_TRUE(menu->touchDown(ofPoint(100, 350)));
    EXPECT_FALSE(menu->isDismissed());
    // y 250 lies above the menu's top edge at 300. The touch is still reported as taken, so it
    // cannot act on what lies behind the menu.
    EXPECT_TRUE(menu->touchDown(ofPoint(100, 250)));
    EXPECT_TRUE(menu->isDismissed());
    // Dismissal only marks the menu; whoever shows it must still call didDisappear(), and that is
    // what sends the hide event.
    menu->didDisappear();
    EXPECT_EQ(log.lines.back(), "e_dialog_hide -");

    menu->willAppear();
    // The menu consumes this event, so sending it returns true. Once the menu is gone the same
    // call returns false, which the last checks rely on.
    EXPECT_TRUE(sendNamedEvent(HintDialog::kEventKill));
    EXPECT_TRUE(menu->isDismissed());
    AdPresenceRequest query;
    query.name = "2";
    query.available = true;
    // The answer is matched to an item by name, here "2". The event is not consumed, so the result
    // is false even though the item took the answer.
    EXPECT_FALSE(sendNamedEvent(kEventAdPresenceResponse, EventValue(), EventValue(&query)));
    EXPECT_TRUE(dynamic_cast<StaticHintItem*>(menu->findChild("2", false))->hasAdOffer());
    EXPECT_FALSE(dynamic_cast<StaticHintItem*>(menu->findChild("1", false))->hasAdOffer());

    // An answer that comes after the menu has gone changes nothing.
    menu->didDisappear();
    query.name = "1";
    EXPECT_FALSE(sendNamedEvent(kEventAdPresenceResponse, EventValue(), EventValue(&query)));
    EXPECT_FALSE(dynamic_cast<StaticHintItem*>(menu->findChild("1", false))->hasAdOffer());

    // Destroyed while shown: no list keeps it.
    menu->willAppear();
    // There is no didDisappear() before this, so the destructor alone must end the subscriptions.
    menu.reset();
    EXPECT_FALSE(sendNamedEvent(HintDialog::kEventKill));
    EXPECT_FALSE(sendNamedEvent(kEventAdPresenceResponse, EventValue(), EventValue(&query)));
}

namespace {

// Puts the menu on a real portrait screen. `screen` belongs to the derived fixture, so it is
// destroyed before the `world` it runs in.
class HintMenuOnScreenTest : public HintMenuTest {
protected:
    void SetUp() override
    {
        HintMenuTest::SetUp();
        // The placement checks depend on this width: the right limit of 734 is 1024 - 300 + 10.
        ScreenScaler::instance().setDesignSize(1024, 768);
        screen = std::make_unique<LayoutGroups>();
        screen->setFrame(ofRectangle(0, 0, 1024, 768));
        hints = new Widget("hints");
        // The screen owns the control from here on; `hints` is only a borrowed pointer and must
        // not be used after the screen is reset.
        hints->setOwnedByParent(true);
        screen->addChild(hints, 100, true);
        screen->willAppear();
        frames(12);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            screen->update(JTime::fromMilliseconds(20));
    }
    // The "hints" control 40 wide, its top centre at (x, 500).
    void placeHints(float x) { hints->setFrame(ofRectangle(x - 20, 500, 40, 30)); }

    std::unique_ptr<LayoutGroups> screen;
    Widget* hints = nullptr;
};

} // namespace

// The menu is placed so that its anchor falls on the control's top centre. For a control at 500
// that gives x = 500 - 40 = 460 and y = 500 + 20 = 520. At 1000 the same sum gives 960, which is
// cut to 734.
TEST_F(HintMenuOnScreenTest, TheMenuStandsAboveTheHintControlWithinTenUnitsOfTheEdges)
{
    struct Case {
        float hintsX;
        float menuX;
        float tailX;
    };
    const Case cases[] = {
        {500, 460, 30},
        // Left: x -25 becomes -10, the tail at the anchor's x - 25.
        {15, -10, 15},
        // Right: design width - width of "bkg" + 10.
        {1000, 734, 1000},
    };
    for (const Case& c : cases) {
        // The control is moved before the menu is toggled on, since the position is taken from it
        // at that showing.
        placeHints(c.hintsX);
        screen->toggleHintDialog();
        ASSERT_TRUE(screen->isHintDialogShown());
        // The pointer is used again after the menu has been toggled off, so the screen has to keep
        // the dialog when it hides it.
        HintDialog* menu = screen->getHintDialog();
        EXPECT_EQ(menu->getFrame().x, c.menuX) << c.hintsX;
        EXPECT_EQ(menu->getFrame().y, 520) << c.hintsX;
        EXPECT_EQ(menu->findChild("bkg_tail", true)->getFrame().x, c.tailX) << c.hintsX;
        EXPECT_EQ(menu->getZOrder(), 105);
        screen->toggleHintDialog();
        EXPECT_FALSE(screen->isHintDialogShown());
        // The tail goes back to its place for the next showing.
        menu->findChild("bkg_tail", true)->setPosition(30, -10);
    }
}

TEST_F(HintMenuOnScreenTest, WithoutAnAnchorTheMenuStandsAtItsLayoutPosition)
{
    world.env.writeLayout(HintDialog::kDefaultLayoutFile, hintMenuLayout(false));
    // Without this a cached copy of the earlier layout, with its anchor, could be used in place of
    // the new file.
    XmlDocumentCache::purge();
    // With an anchor this control would push the menu to x = -10, so 12 and 300 can only come from
    // the layout.
    placeHints(15);
    screen->toggleHintDialog();
    EXPECT_EQ(screen->getHintDialog()->getFrame().x, 12);
    EXPECT_EQ(screen->getHintDialog()->getFrame().y, 300);
}

TEST_F(HintMenuOnScreenTest, ATouchOutsideDismissesTheTouchUpTakesItOffAndTheNextTapReachesTheScreen)
{
    HintEventLog log({"e_dialog_show", "e_dialog_hide"});
    placeHints(500);
    screen->handleCommand("show_hints", {});
    HintDialog* menu = screen->getHintDialog();
    ASSERT_TRUE(screen->isHintDialogShown());
    GroupImage* basic = screen->findGroupWidget("Basic");
    ASSERT_NE(basic, nullptr);
    const ofRectangle icon = basic->getFrame();
    const ofPoint onIcon(icon.x + icon.width / 4, icon.y + icon.height / 2);
    const ofRectangle frame = menu->getFrame();
    // Guards the precondition: a point inside the menu would be swallowed instead of dismissing
    // it.
    ASSERT_FALSE(onIcon.x >= frame.x && onIcon.x <= frame.x + frame.width && onIcon.y >= frame.y &&
                 onIcon.y <= frame.y + frame.height);

    // The touch down only marks the menu as dismissed; the screen takes it off at the touch up.
    // The icon below must not react to this first tap, hence no transition.
    EXPECT_TRUE(screen->touchDown(onIcon));
    EXPECT_TRUE(menu->isDismissed());
    screen->touchUp(onIcon);
    EXPECT_FALSE(screen->isHintDialogShown());
    EXPECT_FALSE(screen->isTransitionRunning());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"e_dialog_show -", "e_dialog_hide -"}));

    // The same point again, now without a menu in the way, opens the group.
    screen->touchDown(onIcon);
    screen->touchUp(onIcon);
    EXPECT_TRUE(screen->isTransitionRunning());

    // "event_kill_hint_dialog" takes a shown menu off too.
    frames(12);
    screen->toggleHintDialog();
    sendNamedEvent(HintDialog::kEventKill);
    EXPECT_FALSE(screen->isHintDialogShown());
}

TEST_F(HintMenuOnScreenTest, TheScreenPurgedWithItsMenuUpLeavesNothingBehind)
{
    placeHints(500);
    screen->toggleHintDialog();
    // Destroys the screen without hiding the menu first, so the teardown has to release the menu's
    // subscriptions too.
    screen.reset();
    EXPECT_FALSE(sendNamedEvent(HintDialog::kEventKill));
    AdHintListener::instance().isAdHintAvailable("hint1");
    // The listener is a shared instance that outlives the screen. HintWorld clears it only when it
    // is built and destroyed, so a delegate left behind by the screen would still show here.
    EXPECT_EQ(AdHintListener::instance().getDelegate(), nullptr);
}
