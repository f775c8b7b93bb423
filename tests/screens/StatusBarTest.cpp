// The status bar: the colour blink, the element and group counters, the light
// indicators, the information items, the pane control and the next-package
// panel, over the state fixture's packages ("first" → "second", "quest").
#include "ScreensTestSupport.h"

#include "animation/AnimationController.h"
#include "application/ApplicationServices.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Factory.h"
#include "core/XmlUtils.h"
#include "model/Game.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "modes/BaseInfo.h"
#include "screens/NextEpisodeWidget.h"
#include "screens/BaseStatusBarElements.h"
#include "screens/BaseStatusBarGroups.h"
#include "screens/StatusBarActionBox.h"
#include "screens/StatusBarArtDescHeader.h"
#include "screens/StatusBarControl.h"
#include "screens/StatusBarElements.h"
#include "screens/StatusBarGoal.h"
#include "screens/StatusBarGroups.h"
#include "screens/StatusBarItem.h"
#include "screens/StatusBarPentagram.h"
#include "screens/StatusBarProgress.h"
#include "screens/StatusBarQuestEndMsg.h"
#include "screens/SynergyWidget.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "ui/PaneControllerWidget.h"
#include "ui/ProgressBarWidget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const JTime kBarFrame = JTime::fromMilliseconds(20);

JTime ms(double value)
{
    return JTime::fromMilliseconds(value);
}

// Channels of two colours differ by at most `tolerance` each.
bool colorsNear(uint32_t a, uint32_t b, int tolerance)
{
    // Compares the four channels byte by byte, alpha included. The casts to int let a difference
    // go negative before abs; in unsigned arithmetic it would wrap to a huge value.
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

// An element counter whose counts the test sets.
class FixedElementsCounter : public BaseStatusBarElements {
public:
    void recount() override
    {
        // Counted even when there is no label yet, so a test sees every call and not just those
        // that changed the text.
        ++recounts;
        if (valueLabel() == nullptr)
            return;
        // The fields reach the base class only here, so changing `opened` has no visible effect
        // until the next recount.
        setCounts(opened, total);
        updateText();
    }
    uint64_t opened = 12;
    uint64_t total = 500;
    int recounts = 0;
};

// A package of type "quest" whose progress the test sets.
class StatusBarFixedQuest : public Game {
public:
    Progress getProgress(bool includeStart, bool includeAll) override
    {
        return forced ? counts : Game::getProgress(includeStart, includeAll);
    }
    // Static because the factory creates the object and the test has no pointer to it beforehand.
    // TearDown switches `forced` off, or later tests would get these counts as well.
    static inline bool forced = false;
    static inline Progress counts{0, 0};
};

// Records the commands for a handler name and the names of events.
struct StatusBarRecorder : CommandHandler, EventListener {
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override
    {
        std::string line = cmd;
        // Each parameter is preceded by a space, even an empty one: "back" with one empty
        // parameter is recorded as "back ".
        for (const std::string& param : params)
            line += " " + param;
        commands.push_back(line);
        return true;
    }
    bool onEvent(const Event& event) override
    {
        events.push_back(event.name);
        // Returning false leaves the event unconsumed, so the recorder does not change who else
        // receives it.
        return false;
    }
    std::vector<std::string> commands;
    std::vector<std::string> events;
};

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The blink is shared by all counters of a kind and outlives a test, so a blink still
        // running from the previous one would tint the first colours here.
        BaseStatusBarElements::sharedBlink() = ColorBlink();
        BaseStatusBarGroups::sharedBlink() = ColorBlink();
        // The replacement must be in place before makeCurrentGame loads the packages, because the
        // "quest" package is created through this slot. The old creator is kept for TearDown.
        questCreator_ = im::Factory::creatorSlot("quest");
        im::Factory::creatorSlot("quest") = &im::Factory::createInstance<StatusBarFixedQuest>;
        env.makeCurrentGame();
    }
    void TearDown() override
    {
        im::Factory::creatorSlot("quest") = questCreator_;
        StatusBarFixedQuest::forced = false;
        // Undoes GameClock::fix, so a pinned second does not carry over into other tests.
        GameClock::release();
    }

    // Loads `xml` (the children of a root Widget) and shows it.
    void show(const std::string& xml)
    {
        // Each call overwrites the same layout file and loads it into the same root. Tests that
        // call show repeatedly end the previous showing first.
        env.writeLayout("bar.xml", "<Widget width=\"320\" height=\"100\">" + xml + "</Widget>");
        root.loadXmlFile("bar.xml");
        root.willAppear();
        root.didAppear();
    }
    void frames(int n, JTime step = kBarFrame)
    {
        // Time advances in equal steps, 20 ms by default, so 30 frames make 600 ms.
        for (int i = 0; i < n; ++i)
            root.update(step);
    }
    template <class T>
    T* child(const std::string& name)
    {
        return root.findChildAs<T>(name, true);
    }
    Config& config() { return *env.application().getConfig(); }
    GameFlow& flow() { return *env.application().getGameFlow(); }
    void useLight(uint64_t power)
    {
        // To be called before show, so that the widgets find these values when they appear. With a
        // maximum of 100, `power` can be read directly as a percentage.
        env.device().gameType = Device::GAME_TYPE_F2P;
        config().setUInt("lightpower_max_power", 100);
        config().setUInt("initgame_params_light_power", power);
    }

    ScreensEnvironment env;
    // Declared after the environment and so destroyed before it: widgets still find the
    // application and its caches while they are torn down.
    Widget root;
    im::Factory::Creator questCreator_ = nullptr;
};

TEST(ColorBlinkTest, FadesFromRedToTheBaseAndBackThenEnds)
{
    ColorBlink blink;
    // A blink that was never started gives the base colour back unchanged.
    EXPECT_EQ(blink.currentColor(0xFF123456u), 0xFF123456u);
    blink.start();
    struct Step {
        double addMs;
        uint32_t expected;
        bool active;
    };
    // Each half-period is 0.5 s; channels are truncated.
    const Step steps[] = {
        {0, 0xFFFF0000u, true},    {250, 0xFFFF7F7Fu, true}, {250, 0xFFFFFFFFu, true},
        {250, 0xFFFF7F7Fu, true},  {250, 0xFFFF0000u, true}, {250, 0xFFFF7F7Fu, true},
        {250, 0xFFFFFFFFu, false},
    };
    for (const Step& step : steps) {
        blink.elapsed += ms(step.addMs);
        // The colour must be asked for before `active` is checked: only `elapsed` is moved by
        // hand, so it is currentColor that notices the end and clears the flag.
        EXPECT_EQ(blink.currentColor(0xFFFFFFFFu), step.expected) << step.addMs;
        EXPECT_EQ(blink.active, step.active);
    }
    // A restart begins again from red.
    blink.start();
    // The black base shows that a restart ignores the time already elapsed: the first colour is
    // red whatever the base is.
    EXPECT_EQ(blink.currentColor(0xFF000000u), 0xFFFF0000u);
}

TEST_F(StatusBarTest, CounterWritesTheColouredNumberAndBlinksOnUpdateEvent)
{
    // The alias is a key; without a string table the key is the format.
    env.writeLayout("counter.xml", "<Widget alias=\"%s/%s\"><Text name=\"value\" width=\"100\" height=\"20\" "
                                   "color=\"FFFFFFFF\"/></Widget>");
    FixedElementsCounter counter;
    counter.loadXmlFile("counter.xml");
    ASSERT_EQ(counter.getAlias(), "%s/%s");
    counter.willAppear();
    Label* value = counter.findChildAs<Label>("value", true);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getText(), "{{color=ffffffff}}12{{/color}}/500");
    // The text is finished output and must not be looked up as a translation key.
    EXPECT_FALSE(value->isTextId());

    sendNamedEvent("event_update_statusbar");
    // One recount came from willAppear and the second from the event, which also starts the blink.
    EXPECT_EQ(counter.recounts, 2);
    counter.update(kBarFrame);
    // After 20 of 500 ms green and blue have risen to 255 * 20 / 500 = 10.2, that is 0A, while red
    // stays at FF.
    EXPECT_TRUE(colorsNear(counter.getShownColor(), 0xFFFF0A0Au, 2)) << std::hex << counter.getShownColor();
    counter.update(ms(230));
    // 20 + 230 = 250 ms is halfway from red to white.
    EXPECT_TRUE(colorsNear(counter.getShownColor(), 0xFFFF7F7Fu, 2)) << std::hex << counter.getShownColor();
    counter.update(ms(500));
    // At 750 ms the colour is halfway back to red, so it equals the one at 250 ms.
    EXPECT_TRUE(colorsNear(counter.getShownColor(), 0xFFFF7F7Fu, 2)) << std::hex << counter.getShownColor();

    // A second event starts again from red.
    sendNamedEvent("event_update_statusbar");
    counter.update(kBarFrame);
    EXPECT_TRUE(colorsNear(counter.getShownColor(), 0xFFFF0A0Au, 2));
    // 76 frames and the one above make 77 * 20 = 1540 ms, just past the blink's 1500 ms, so the
    // plain base colour is back.
    for (int i = 0; i < 76; ++i)
        counter.update(kBarFrame);
    EXPECT_EQ(counter.getShownColor(), 0xFFFFFFFFu);
    EXPECT_FALSE(BaseStatusBarElements::sharedBlink().active);
    // No more rebuilds: a changed count shows only after a recount.
    counter.opened = 13;
    counter.update(kBarFrame);
    EXPECT_EQ(value->getText(), "{{color=ffffffff}}12{{/color}}/500");
    std::string description;
    counter.describe(description);
    EXPECT_NE(description.find(" opened=12 total=500 color=ffffffff"), std::string::npos) << description;
    counter.didDisappear();
}

TEST_F(StatusBarTest, GroupCounterCountsAGroupOfTwoPackagesOnceAndOnlyOnRecount)
{
    // Chosen before show, so both counters take their first counts with "second" as the current
    // package.
    flow().setCurrentGame("second");
    show("<StatusBarGroups name=\"groups\" alias=\"%s of %s\"><Text name=\"value\" width=\"200\" height=\"20\"/>"
         "</StatusBarGroups><StatusBarElements name=\"elements\" alias=\"%s/%s\"><Text name=\"value\" "
         "width=\"200\" height=\"20\"/></StatusBarElements>");
    auto* groups = child<StatusBarGroups>("groups");
    ASSERT_NE(groups, nullptr);
    // "Basic" is opened in both packages of the chain.
    EXPECT_EQ(groups->getOpened(), 1u);
    EXPECT_GE(groups->getTotal(), 5u);
    auto* elements = child<StatusBarElements>("elements");
    // The expected pair comes from the same chain count the model offers, so the test does not
    // depend on how many elements the fixture has.
    GameFlow::Counts counts = flow().countMainChainElements("second", true);
    EXPECT_EQ(elements->getOpened(), counts.first);
    EXPECT_EQ(elements->getTotal(), counts.second);

    // A reaction opens "Vapour": nothing changes until the event.
    flow().getCurrentGame()->react(ReactionSource({"Fire", "Water"}));
    // Two frames with unchanged counts show that update does not count again by itself.
    frames(2);
    EXPECT_EQ(groups->getOpened(), 1u);
    sendNamedEvent("event_update_statusbar");
    // "Vapour" brings a second opened group beside "Basic".
    EXPECT_EQ(groups->getOpened(), 2u);
}

// The element counter counts the chain of the package being played: in the
// quest its own two start elements, not the main chain's.
TEST_F(StatusBarTest, ElementCounterCountsTheChainOfThePackageBeingPlayed)
{
    flow().getGame("quest")->setUnlocked(true);
    struct Row {
        const char* package;
        GameFlow::Counts counts;
    };
    // Both expected pairs are taken before the loop changes the current package.
    const Row rows[] = {
        {"first", flow().countMainChainElements("first", true)},
        {"quest", {2, flow().getGame("quest")->getAvailableElements().size()}},
    };
    // Guards the comparison: if the main chain also had just two opened elements, the quest row
    // could not tell the two chains apart.
    ASSERT_GT(rows[0].counts.first, 2u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.package);
        flow().setCurrentGame(row.package);
        show("<StatusBarElements name=\"elements\" alias=\"%s/%s\"><Text name=\"value\" width=\"200\" "
             "height=\"20\"/></StatusBarElements>");
        auto* elements = child<StatusBarElements>("elements");
        ASSERT_NE(elements, nullptr);
        EXPECT_EQ(elements->getOpened(), row.counts.first);
        EXPECT_EQ(elements->getTotal(), row.counts.second);
        // Ends this showing before the next row loads its layout into the same root.
        root.didDisappear();
    }
}

TEST_F(StatusBarTest, PentagramUnitsTable)
{
    struct Row {
        double percent;
        uint64_t max;
        uint64_t increment;
        const char* text;
    };
    const Row rows[] = {
        {80.0, 100, 10, "8/10"}, {79.6, 100, 10, "8/10"}, {79.4, 100, 10, "7/10"},
        {80.0, 100, 0, "80/0"},  {100.0, 100, 25, "4/4"}, {0.0, 100, 10, "0/10"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(StatusBarPentagram::unitsText(row.percent, row.max, row.increment), row.text) << row.percent;
}

// Shared by the limited and the unlimited light tests, so it holds the timer, the units and the
// infinity mark together; which of them show depends on the light type.
const char* const kPentagramXml =
    "<StatusBarPentagram name=\"pentagram\">"
    "<ProgressBarWidget name=\"pentagram_progress\" width=\"100\" height=\"10\"/>"
    "<Text name=\"pentagram_more\" width=\"200\" height=\"20\"/>"
    "<Text name=\"pentagram_stat\" width=\"200\" height=\"20\"/>"
    "<Text name=\"label_infinity\" width=\"20\" height=\"20\"/>"
    "<Button name=\"pentagram_btn\" width=\"40\" height=\"40\"/>"
    "<AnimController name=\"flash_on\"/><AnimController name=\"flash_off\"/>"
    "</StatusBarPentagram>";

TEST_F(StatusBarTest, PentagramFlashesAtLowLightAndCountsDownBelowFull)
{
    // 5 of 100 is the highest light at which the flash is seen to run here; 6 below already stops
    // it.
    useLight(5);
    config().setUInt("initgame_params_light_type", 1);
    show(kPentagramXml);
    auto* on = child<AnimationController>("flash_on");
    auto* off = child<AnimationController>("flash_off");
    ASSERT_NE(on, nullptr);
    EXPECT_TRUE(on->isPlaying());
    // The button's state is the light type written as text: "1" here, "3" in the unlimited case.
    EXPECT_EQ(child<JButton>("pentagram_btn")->getState(), "1");
    EXPECT_FALSE(child<Label>("label_infinity")->isVisible());

    auto* pentagram = child<StatusBarPentagram>("pentagram");
    frames(3);
    // Restarts the flash by hand, so the next check shows that a change from 5 to 4 leaves a
    // running flash alone.
    on->stop(false);
    on->play(false);
    flow().setLightPower(4);
    EXPECT_TRUE(on->isPlaying());
    flow().setLightPower(6);
    // Rising from 4 to 6 swaps the two animations at once, without a frame in between.
    EXPECT_FALSE(on->isPlaying());
    EXPECT_TRUE(off->isPlaying());

    // Below full light the countdown shows through "MORE_LIGHT" (the key is the format here).
    Label* more = child<Label>("pentagram_more");
    EXPECT_TRUE(more->isVisible());
    flow().getLightPeriod();
    const int64_t seconds = flow().getSecondsToNextLight();
    ASSERT_GT(seconds, 0);
    // The translation's "%s" takes the time span.
    struct StatusBarTranslating : ApplicationServices {
        std::string localize(const std::string& key) const override
        {
            return key == "MORE_LIGHT" ? "More in %s" : key;
        }
    } translating;
    // The translating services are installed for a single frame, enough for the label to be
    // rewritten. The previous ones must return before the local object goes out of scope, or the
    // global pointer would dangle.
    ScreenServices* installed = ScreenServices::instance();
    ScreenServices::setInstance(&translating);
    frames(1);
    ScreenServices::setInstance(installed);
    EXPECT_EQ(more->getText(), "More in " + formatTimeSpan(static_cast<long>(seconds), 0, 0));
    // At 100 of 100 there is nothing to wait for, so the countdown hides immediately.
    flow().setLightPower(100);
    EXPECT_FALSE(more->isVisible());
    (void)pentagram;
}

TEST_F(StatusBarTest, PentagramWithUnlimitedLightShowsTheMarkAndHidesUnitsAndTimer)
{
    useLight(50);
    // Set before show because the widget picks what to display by this type; the light of 50 alone
    // would call for a countdown.
    config().setUInt("initgame_params_light_type", 3);
    show(kPentagramXml);
    frames(1);
    EXPECT_TRUE(child<Label>("label_infinity")->isVisible());
    EXPECT_FALSE(child<Label>("pentagram_more")->isVisible());
    EXPECT_FALSE(child<Label>("pentagram_stat")->isVisible());
    EXPECT_EQ(child<JButton>("pentagram_btn")->getState(), "3");
}

TEST_F(StatusBarTest, SynergyKeepsTheOldLightUntilTheCountdownThenEases)
{
    useLight(80);
    show("<SynergyWidget name=\"synergy\"><ProgressBarWidget name=\"_mask\" width=\"10\" height=\"10\"/>"
         "</SynergyWidget>");
    auto* synergy = child<SynergyWidget>("synergy");
    auto* mask = child<ProgressBarWidget>("_mask");
    // The mask covers the missing part: 1 - 80 / 100 = 0.2.
    EXPECT_NEAR(mask->getValue(), 0.2, 1e-6);
    flow().setLightPower(60);
    frames(5);
    // The new light is known to the game, yet the widget holds 80 until the countdown event
    // arrives.
    EXPECT_FLOAT_EQ(synergy->getShownPercent(), 80.0f);
    // Data of another kind is not the countdown.
    sendNamedEvent("pentagram_power_changed_d", EventValue(), EventValue("70"));
    frames(1);
    EXPECT_FLOAT_EQ(synergy->getShownPercent(), 80.0f);
    sendNamedEvent("pentagram_power_changed_d", EventValue(), EventValue(70));
    frames(1);
    // Each frame covers 0.026 of the remaining way to the real light of 60, not to the event's 70:
    // 80 - 20 * 0.026 = 79.48.
    EXPECT_NEAR(synergy->getShownPercent(), 79.48f, 1e-3);
    frames(1);
    // The step shrinks with the distance: 79.48 - 19.48 * 0.026 = 78.9735.
    EXPECT_NEAR(synergy->getShownPercent(), 78.9735f, 1e-3);
    EXPECT_NEAR(mask->getValue(), 1.0 - 0.789735, 1e-4);
    // Shown again, it starts from the latest value.
    root.willDisappear();
    root.didDisappear();
    root.willAppear();
    // Appearing jumps straight to 60, dropping the unfinished easing.
    EXPECT_FLOAT_EQ(synergy->getShownPercent(), 60.0f);
}

TEST_F(StatusBarTest, ProgressPutsTheWholePercentIntoItsFormat)
{
    // Set before show, since the label is written when the widget appears.
    StatusBarFixedQuest::forced = true;
    StatusBarFixedQuest::counts = {37, 120};
    flow().setCurrentGame("quest");
    show("<StatusBarProgress name=\"progress\" alias=\"%s%%\"><Text name=\"value\" width=\"100\" height=\"20\"/>"
         "</StatusBarProgress>");
    // 37 of 120 is 30.83 percent; the fraction is cut. The "%%" in the alias becomes the single
    // percent sign.
    EXPECT_EQ(child<Label>("value")->getText(), "30%");
}

TEST_F(StatusBarTest, ItemFollowsItsGoodAndFlashesOnlyForIt)
{
    // The good has to be registered and owned before show, because the item picks its icon on
    // appearing.
    env.application().getCommodityManager()->loadFile(
        env.dir().write("goods.xml", "<Commodities><Commodity name=\"disable_repetitions\"/></Commodities>"));
    Commodity* good = env.application().getCommodity("disable_repetitions");
    ASSERT_NE(good, nullptr);
    good->add(1, false);
    const std::string icons = "<Image name=\"icon_on\" width=\"10\" height=\"10\"/>"
                              "<Image name=\"icon_off\" width=\"10\" height=\"10\"/>"
                              "<AnimController name=\"flash\"/>";
    show("<StatusBarItem name=\"item\" commodity=\"disable_repetitions\">" + icons +
         "</StatusBarItem><StatusBarItem name=\"unknown\" commodity=\"no_such_good\">" + icons + "</StatusBarItem>");
    auto* item = child<StatusBarItem>("item");
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->findChild("icon_on", true)->isVisible());
    EXPECT_FALSE(item->findChild("icon_off", true)->isVisible());
    // An item whose good does not exist hides as a whole instead of showing its "off" icon.
    EXPECT_FALSE(child<StatusBarItem>("unknown")->isVisible());

    // Uses up the whole stock, so the change event finds an amount of zero and the icons swap.
    good->consume(good->getAmount());
    sendNamedEvent("commodity_cgf_changed", EventValue(good), EventValue("disable_repetitions"));
    EXPECT_FALSE(item->findChild("icon_on", true)->isVisible());
    EXPECT_TRUE(item->findChild("icon_off", true)->isVisible());

    auto* flash = item->findChildAs<AnimationController>("flash", true);
    // Stopped first, so that isPlaying afterwards can only mean a flash started by one of the
    // events below.
    flash->stop(true);
    // Neither another item's name nor an event without data may start the flash.
    sendNamedEvent("event_statusbar_item_flash", EventValue(), EventValue("hint1"));
    sendNamedEvent("event_statusbar_item_flash");
    EXPECT_FALSE(flash->isPlaying());
    sendNamedEvent("event_statusbar_item_flash", EventValue(), EventValue("disable_repetitions"));
    EXPECT_TRUE(flash->isPlaying());
}

TEST_F(StatusBarTest, ActionBoxShowsTheOfferCountdownAndHidesWithoutTimers)
{
    // The application's answers, with the offer's and the sale's time left set here.
    struct OfferTimer : ApplicationServices {
        // Installs itself on construction and puts the former services back on destruction, so
        // they are restored even if the test returns early.
        OfferTimer() : installed(ScreenServices::instance()) { ScreenServices::setInstance(this); }
        ~OfferTimer() override { ScreenServices::setInstance(installed); }
        int64_t getOfferSecondsLeft() const override { return offer; }
        int64_t getSaleSecondsLeft() const override { return sale; }
        ScreenServices* installed;
        int64_t offer = 3600 + 65;
        int64_t sale = 0;
    } left;
    // Pins the game clock, so time moves only when the test says so; TearDown releases it.
    GameClock::fix(1000);
    show("<StatusBarActionBox name=\"box\"><Text name=\"timer\" width=\"200\" height=\"20\"/></StatusBarActionBox>");
    auto* box = child<StatusBarActionBox>("box");
    EXPECT_TRUE(box->isVisible());
    const std::string text = child<Label>("timer")->getText();
    EXPECT_EQ(text, formatTimeSpan(3665, child<Label>("timer")->getTextColor(), kTimeSpanFull));
    // 3665 seconds are 1 hour, 1 minute and 5 seconds, so the full format must contain "05".
    EXPECT_NE(text.find("05"), std::string::npos) << text;
    // Within the same second nothing is read again.
    left.offer = 0;
    // The offer is already 0, but the clock still reads 1000, so the box stays as it was.
    frames(3);
    EXPECT_TRUE(box->isVisible());
    GameClock::fix(1001);
    frames(1);
    // Second 1001 makes the box read both timers; offer and sale are 0, so it hides.
    EXPECT_FALSE(box->isVisible());
    // Without an offer the sale's time shows; a running offer comes first.
    left.sale = 90;
    GameClock::fix(1002);
    frames(1);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(child<Label>("timer")->getText(), formatTimeSpan(90, child<Label>("timer")->getTextColor(), kTimeSpanFull));
    left.offer = 30;
    GameClock::fix(1003);
    frames(1);
    // With 30 seconds of offer and 90 of sale left, the offer wins although it is shorter.
    EXPECT_EQ(child<Label>("timer")->getText(), formatTimeSpan(30, child<Label>("timer")->getTextColor(), kTimeSpanFull));
}

TEST_F(StatusBarTest, GoalSizesThePictureToItsHeightAndWritesTheTarget)
{
    for (const char* target : {"Fire", "Missing"}) {
        // The target is set before show, as the widget takes picture and text when it appears.
        flow().getCurrentGame()->getEpisode()->set("targetElement", target);
        show("<StatusBarGoal name=\"goal\" icon_height=\"50\" msg_alias=\"Find %s\">"
             "<Image name=\"icon\" width=\"10\" height=\"10\"/><Text name=\"text\" width=\"200\" height=\"20\"/>"
             "</StatusBarGoal>");
        const ofRectangle frame = child<JImage>("icon")->getFrame();
        // The width follows the picture's proportions: 60 x 60 at height 50 gives 50. Without a
        // picture the width is 0, while height and text are set all the same.
        if (std::string(target) == "Fire") {
            // The fixture's cells are 60 x 60.
            EXPECT_FLOAT_EQ(frame.width, 50.0f);
        } else {
            EXPECT_FLOAT_EQ(frame.width, 0.0f);
        }
        EXPECT_FLOAT_EQ(frame.height, 50.0f);
        EXPECT_EQ(child<Label>("text")->getText(), std::string("Find ") + target);
        root.willDisappear();
        root.didDisappear();
    }
}

TEST_F(StatusBarTest, QuestMessageSwapsTextAndProgressOnTheStatus)
{
    show("<StatusBarQuestEndMsg name=\"msg\"><Text name=\"text\" width=\"200\" height=\"20\"/>"
         "<Widget name=\"progress\" width=\"10\" height=\"10\"/></StatusBarQuestEndMsg>");
    Label* text = child<Label>("text");
    Widget* progress = child<Widget>("progress");
    EXPECT_FALSE(text->isVisible());
    EXPECT_TRUE(progress->isVisible());
    // The status travels as a game command, not as an event; the widget must react without a frame
    // passing.
    Command status("set_status", {"QUEST_DONE"}, "");
    flow().runCommand(&status);
    EXPECT_TRUE(text->isVisible());
    // The status is kept as a translation key, unlike the counter's finished text.
    EXPECT_TRUE(text->isTextId());
    EXPECT_EQ(text->getText(), "QUEST_DONE");
    EXPECT_FALSE(progress->isVisible());
    // An empty status means none: the text hides and the progress returns.
    Command cleared("set_status", {""}, "");
    flow().runCommand(&cleared);
    EXPECT_FALSE(text->isVisible());
    EXPECT_TRUE(progress->isVisible());
}

TEST_F(StatusBarTest, ArtifactHeaderListensForLifeAndKeepsTheName)
{
    // The header is never loaded or shown, so it must be listening from its construction.
    StatusBarArtDescHeader header;
    BaseInfo info("a1", "Amulet", "");
    sendNamedEvent("set_art_desc_header", EventValue(), EventValue(&info));
    EXPECT_EQ(header.getArtifactName(), "Amulet");
    // Only data that carries a BaseInfo changes the name; plain text is ignored and the old name
    // stays.
    sendNamedEvent("set_art_desc_header", EventValue(), EventValue("Other"));
    EXPECT_EQ(header.getArtifactName(), "Amulet");
}

// The bar can be driven both by the event named in `events` and by commands sent to `handler`.
// Only "puzzle" carries the toggle property.
const char* const kControlXml =
    "<StatusBarControl name=\"bar\" events=\"e_bar\" handler=\"status_bar\">"
    "<PaneController name=\"controller\" width=\"320\" height=\"60\">"
    "<Widget name=\"main\" width=\"320\" height=\"60\"/>"
    "<Widget name=\"quest\" width=\"320\" height=\"60\"/>"
    "<Widget name=\"puzzle\" width=\"320\" height=\"60\"><Properties><Property key=\"toggle\">1</Property>"
    "</Properties></Widget>"
    "</PaneController></StatusBarControl>";

TEST_F(StatusBarTest, ControlCountsRepeatedRequestsAndTogglesMarkedPanes)
{
    show(kControlXml);
    // 600 ms give a pane change time to finish before the current pane is read; the same wait
    // follows every request below.
    frames(30);
    auto* bar = child<StatusBarControl>("bar");
    auto* controller = child<PaneControllerWidget>("controller");
    ASSERT_EQ(controller->getCurrentPane(), "main");

    const std::vector<std::string> quest = {"quest"};
    sendNamedEvent("e_bar", EventValue(), EventValue(quest));
    frames(30);
    EXPECT_EQ(controller->getCurrentPane(), "quest");
    // The first request for a pane counts as 1, and each repeat of the same pane adds one without
    // changing it.
    EXPECT_EQ(bar->getRepeatCount(), 1);
    sendNamedEvent("e_bar", EventValue(), EventValue(quest));
    frames(30);
    EXPECT_EQ(bar->getRepeatCount(), 2);
    const std::vector<std::string> back = {"back"};
    sendNamedEvent("e_bar", EventValue(), EventValue(back));
    frames(30);
    // "back" sent as an event does not leave the pane; only the command below does.
    EXPECT_EQ(controller->getCurrentPane(), "quest");
    EXPECT_TRUE(CommandDispatcher::instance().dispatch(Command("change", {"back"}, "status_bar")));
    frames(30);
    EXPECT_EQ(controller->getCurrentPane(), "main");
    // Returning to the main pane starts the repeat count afresh.
    EXPECT_EQ(bar->getRepeatCount(), 0);

    // A toggle pane closes when requested again.
    EXPECT_TRUE(CommandDispatcher::instance().dispatch(Command("change", {"puzzle", ""}, "status_bar")));
    frames(30);
    EXPECT_EQ(controller->getCurrentPane(), "puzzle");
    // Called directly, the same request as the command above closes the marked pane, where "quest"
    // only counted a repeat.
    bar->changePane("puzzle", "");
    frames(30);
    EXPECT_EQ(controller->getCurrentPane(), "main");

    // A change command without a pane name is refused, which dispatch reports as false.
    EXPECT_FALSE(CommandDispatcher::instance().dispatch(Command("change", {}, "status_bar")));
    std::string description;
    bar->describe(description);
    EXPECT_NE(description.find(" pane=main repeat=0"), std::string::npos) << description;
    root.willDisappear();
    root.didDisappear();
    // Hiding the bar removes its command handler, so the same command finds no receiver.
    EXPECT_FALSE(CommandDispatcher::instance().dispatch(Command("change", {"quest"}, "status_bar")));
}

TEST_F(StatusBarTest, ControlEventNamesAreNotSplit)
{
    // Replaces the five characters of "e_bar" in the events attribute with a name containing a
    // comma.
    show(std::string(kControlXml).replace(std::string(kControlXml).find("e_bar"), 5, "a,b"));
    frames(30);
    const std::vector<std::string> quest = {"quest"};
    sendNamedEvent("a", EventValue(), EventValue(quest));
    frames(30);
    // If the attribute were split at the comma, "a" alone would have moved the pane.
    EXPECT_EQ(child<PaneControllerWidget>("controller")->getCurrentPane(), "main");
    sendNamedEvent("a,b", EventValue(), EventValue(quest));
    frames(30);
    EXPECT_EQ(child<PaneControllerWidget>("controller")->getCurrentPane(), "quest");
}

// Holds two pairs of children. By default the panel switches between "hints" and "next_episode";
// the "other_" pair is used only when properties name it.
const char* const kNextXml = "<NextEpisodeWidget name=\"panel\">"
                             "<Widget name=\"hints\" width=\"10\" height=\"10\"/>"
                             "<Widget name=\"next_episode\" width=\"10\" height=\"10\"/>"
                             "<Widget name=\"other_base\" width=\"10\" height=\"10\"/>"
                             "<Widget name=\"other_next\" width=\"10\" height=\"10\"/>"
                             "</NextEpisodeWidget>";

TEST_F(StatusBarTest, NextEpisodeShowsTheNextButtonOnceCompletedAndMovesOn)
{
    show(kNextXml);
    EXPECT_TRUE(child<Widget>("hints")->isVisible());
    EXPECT_FALSE(child<Widget>("next_episode")->isVisible());

    flow().completeCurrentGame();
    // Nothing changes while shown until the next refresh.
    EXPECT_FALSE(child<Widget>("next_episode")->isVisible());
    root.willDisappear();
    root.didDisappear();
    root.willAppear();
    EXPECT_FALSE(child<Widget>("hints")->isVisible());
    EXPECT_TRUE(child<Widget>("next_episode")->isVisible());

    // "first" names "second" as its follower.
    std::vector<std::string> traced;
    // The observer captures a local vector by reference, so it has to be removed before the test
    // ends.
    CommandDispatcher::instance().setObserver([&traced](const Command& c, bool) { traced.push_back(c.cmd); });
    EXPECT_TRUE(CommandDispatcher::instance().dispatch(Command("next", {}, "next_episode")));
    CommandDispatcher::instance().setObserver(nullptr);
    EXPECT_EQ(flow().getCurrentGameName(), "second");
    // The handler is registered but does not know "other", so the command is refused; the last
    // check fails for another reason, as hiding has removed the handler.
    EXPECT_FALSE(CommandDispatcher::instance().dispatch(Command("other", {}, "next_episode")));
    root.willDisappear();
    root.didDisappear();
    EXPECT_FALSE(CommandDispatcher::instance().dispatch(Command("next", {}, "next_episode")));
}

TEST_F(StatusBarTest, NextEpisodeWithoutFollowerGoesBackOrToGameOver)
{
    StatusBarRecorder screen;
    // Stands in for the current screen, to catch the command the panel sends when there is no next
    // package. The local recorder must be unregistered before it is destroyed.
    CommandDispatcher::instance().registerHandler("cur_layout", &screen);
    flow().setCurrentGame("quest");
    show(kNextXml);
    auto* panel = child<NextEpisodeWidget>("panel");
    panel->goToNextEpisode();
    ASSERT_EQ(screen.commands.size(), 1u);
    // The trailing space shows that "back" was sent with one empty parameter.
    EXPECT_EQ(screen.commands[0], "back ");
    CommandDispatcher::instance().unregisterHandler("cur_layout", &screen);
}

TEST_F(StatusBarTest, NextEpisodeEventMovesRefreshesAnnouncesAndIsNotConsumed)
{
    flow().completeCurrentGame();
    // The first ">" closes the panel's opening tag, so the properties land inside the panel and
    // name the other pair of children.
    show(std::string(kNextXml).replace(std::string(kNextXml).find(">"), 1,
                                       "><Properties><Property key=\"base\">other_base</Property>"
                                       "<Property key=\"next\">other_next</Property></Properties>"));
    EXPECT_FALSE(child<Widget>("other_base")->isVisible());
    EXPECT_TRUE(child<Widget>("other_next")->isVisible());
    // "hints" stays visible although the package is completed, since the panel now switches only
    // the children its properties name.
    EXPECT_TRUE(child<Widget>("hints")->isVisible());
    StatusBarRecorder later;
    // Subscribed after the panel, so for the same event the panel has its turn first.
    later.subscribe("e_next_episode");
    later.subscribe("e_next_episode_after");
    sendNamedEvent("e_next_episode");
    EXPECT_EQ(flow().getCurrentGameName(), "second");
    // "second" is not completed: the base child shows again.
    EXPECT_TRUE(child<Widget>("other_base")->isVisible());
    ASSERT_EQ(later.events.size(), 2u);
    // The panel announces the move while still handling the first event, so the later listener
    // sees the "after" name first. That it sees "e_next_episode" at all shows the panel did not
    // consume it.
    EXPECT_EQ(later.events[0], "e_next_episode_after");
    EXPECT_EQ(later.events[1], "e_next_episode");
}

} // namespace
