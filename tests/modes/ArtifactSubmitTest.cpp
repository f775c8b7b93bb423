// The attempt counter: misses, the daily reset, the purchase for mana and the
// stored properties.
#include "../menus/MenusTestSupport.h"

#include "core/CommandDispatcher.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/XmlUtils.h"
#include "model/GameClock.h"
#include "modes/ArtifactMng.h"
#include "modes/ArtifactSubmit.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

namespace {

// The base time leaves room for a day's steps within a signed 32-bit number, while the 4102444800
// used further down does not fit in one.
constexpr int64_t kStart = 2000000000;

// Collects the first item of each bar_pane event that carries a list. An empty list is recorded as
// an empty string, so such an event still shows up in a comparison.
class PaneRecorder : public EventListener {
public:
    PaneRecorder() { subscribe("bar_pane"); }
    bool onEvent(const Event& event) override
    {
        if (const std::vector<std::string>* list = event.data.list())
            panes.push_back(list->empty() ? std::string() : list->front());
        return false;
    }
    std::vector<std::string> panes;
};

// The tests run the counter widget against a real ArtifactMng and a fixed clock. The widget takes
// its attempts and last reset time from the manager's properties, and its changes end up in the
// save file. Tests therefore check three places: the widget's values, its visible labels and the
// stored file. Time moves only when a test fixes the clock anew and runs a frame.
class ArtifactSubmitTest : public ::testing::Test {
protected:
    void SetUp() override { GameClock::fix(kStart); }
    // The widget goes before the manager whose properties it works with, and the clock is released
    // last.
    void TearDown() override
    {
        root.reset();
        manager.reset();
        GameClock::release();
    }
    // The counter shown in a game type, over the stored properties.
    ArtifactSubmit& show(int gameType, const std::map<std::string, std::string>& stored = {})
    {
        bench.env.device().gameType = gameType;
        root.reset();
        // The old manager must be gone before the new one is built. In the assignment below the
        // new object is created first, and a manager built while another is the instance stays
        // empty.
        manager.reset();
        manager = std::make_unique<ArtifactMng>();
        // The properties are in place before the layout is loaded, so the counter finds them when
        // it starts.
        for (const auto& [key, value] : stored)
            manager->set(key, value);
        bench.env.writeLayout("submit.xml", "<Widget><ArtifactSubmit name=\"submit\">"
                                            "<Widget name=\"attempts\"><Text name=\"value\"/></Widget>"
                                            "<Widget name=\"timer\"><Text name=\"value\"/></Widget>"
                                            "</ArtifactSubmit></Widget>");
        root = std::make_unique<Widget>();
        root->setXmlFile("submit.xml");
        root->willAppear();
        return *root->findChildAs<ArtifactSubmit>("submit", true);
    }
    bool shown(const char* name) { return root->findChild(name, true)->isVisible(); }
    Label* label(const char* name) { return root->findChild(name, true)->findChildAs<Label>("value", true); }
    std::string value(const char* name) { return label(name)->getText(); }
    // The timer's text for a number of seconds, in the label's own colour.
    std::string span(int64_t seconds) { return formatTimeSpan(static_cast<long>(seconds), label("timer")->getTextColor(), 0); }
    // Reads the file on disk and not the manager's memory, so a match proves that the value was
    // saved. A missing key gives "(none)".
    std::string stored(const std::string& key)
    {
        TiXmlDocument document;
        xmlParseDocument(document, TempDir::read(bench.env.dir().file("documents/artifacts_save.xml")));
        StringStringProperty properties;
        properties.load(document.RootElement());
        return properties.getString(key, "(none)");
    }
    void frame(ArtifactSubmit& submit) { submit.update(JTime::fromMilliseconds(20)); }
    Commodity* mana(uint64_t amount)
    {
        bench.app().getCommodityManager()->loadFile(
            bench.env.dir().write("goods.xml", "<Commodities><Commodity name=\"mana\"/></Commodities>"));
        Commodity* good = bench.app().getCommodity("mana");
        // Any starting amount is used up first, so the good ends with exactly the requested
        // amount.
        good->consume(good->getAmount());
        good->add(amount, false);
        return good;
    }

    menustest::Bench bench;
    std::unique_ptr<ArtifactMng> manager;
    std::unique_ptr<Widget> root;
};

TEST_F(ArtifactSubmitTest, TheLastAttemptLeadsToTheTimerUntilTheDailyReset)
{
    // One attempt is left and the last reset was 100 seconds ago, so the next reset is 86300
    // seconds away.
    ArtifactSubmit& submit = show(16, {{"submitAttempts", "1"}, {"submitLastTime", std::to_string(kStart - 100)}});
    EXPECT_TRUE(submit.isLimited());
    EXPECT_EQ(submit.getAttempts(), 1);
    EXPECT_EQ(value("attempts"), "1/100");
    submit.useAttempt();
    EXPECT_EQ(submit.getAttempts(), 0);
    EXPECT_TRUE(shown("timer"));
    EXPECT_FALSE(shown("attempts"));
    EXPECT_EQ(stored("submitAttempts"), "0");
    // Using an attempt does not move the reset time; otherwise each attempt would put the daily
    // reset off.
    EXPECT_EQ(stored("submitLastTime"), std::to_string(kStart - 100));
    EXPECT_EQ(value("timer"), span(86400 - 100));
    submit.useAttempt();
    // A use with none left stays at 0 and does not go negative.
    EXPECT_EQ(submit.getAttempts(), 0);

    GameClock::fix(kStart - 100 + 86399);
    frame(submit);
    EXPECT_EQ(value("timer"), span(1));
    bench.clearTrace();
    // The reset comes at exactly 86400 seconds, not one second later. The step before it still
    // showed 1 second.
    GameClock::fix(kStart - 100 + 86400);
    frame(submit);
    EXPECT_EQ(submit.getAttempts(), 100);
    EXPECT_TRUE(shown("attempts"));
    EXPECT_FALSE(shown("timer"));
    EXPECT_EQ(value("attempts"), "100/100");
    // The new reset time is the clock's current value.
    EXPECT_EQ(stored("submitLastTime"), std::to_string(kStart - 100 + 86400));
    // The refill is announced with a single event.
    EXPECT_EQ(bench.trace("event"), (std::vector<std::string>{"event_artifact_attempt_change"}));
}

TEST_F(ArtifactSubmitTest, OtherGameTypesAlwaysHaveEveryAttempt)
{
    ArtifactSubmit& submit = show(4, {{"submitAttempts", "0"}, {"submitLastTime", std::to_string(kStart)}});
    EXPECT_FALSE(submit.isLimited());
    // The stored 0 is ignored in this game type.
    EXPECT_EQ(submit.getAttempts(), 100);
    submit.useAttempt();
    EXPECT_EQ(submit.getAttempts(), 100);
    EXPECT_TRUE(shown("attempts"));
    EXPECT_FALSE(shown("timer"));
    GameClock::fix(kStart + 86400);
    frame(submit);
    // The daily reset still runs here and writes the full count and the new time.
    EXPECT_EQ(stored("submitAttempts"), "100");
    EXPECT_EQ(stored("submitLastTime"), std::to_string(kStart + 86400));
}

TEST_F(ArtifactSubmitTest, StoredValuesAreReadSafely)
{
    struct Case {
        std::string attempts;
        std::string lastTime;
        int32_t expectedAttempts;
        int64_t expectedTime;
    };
    // 500 is cut to 100 and -3 raised to 0. Text that is not a number gives a full count or the
    // current time, and an empty time also gives the current time. No frame runs before the
    // checks, so the very old time 12 has not yet caused a reset.
    const Case cases[] = {
        {"500", "4102444800", 100, 4102444800},
        {"-3", "12", 0, 12},
        {"many", "soon", 100, kStart},
        {"42", "", 42, kStart},
    };
    for (const Case& c : cases) {
        ArtifactSubmit& submit = show(16, {{"submitAttempts", c.attempts}, {"submitLastTime", c.lastTime}});
        EXPECT_EQ(submit.getAttempts(), c.expectedAttempts) << c.attempts;
        EXPECT_EQ(submit.getLastResetTime(), c.expectedTime) << c.lastTime;
    }
    // A time after 2038 survives a save and a new reading whole; a future
    // time does not reset, and the timer then shows more than a day.
    ArtifactSubmit& submit = show(16, {{"submitAttempts", "1"}, {"submitLastTime", "4102444800"}});
    submit.useAttempt();
    EXPECT_EQ(stored("submitLastTime"), "4102444800");
    // Nothing is passed in, so the new manager has to take both values from the file just saved.
    ArtifactSubmit& again = show(16);
    EXPECT_EQ(again.getLastResetTime(), 4102444800);
    frame(again);
    EXPECT_EQ(again.getAttempts(), 0);
    // That is 2102531200 seconds, counted to one day after the stored time.
    EXPECT_EQ(value("timer"), span(4102444800 + 86400 - kStart));
}

TEST_F(ArtifactSubmitTest, AttemptsAreBoughtForManaCheckedAgainAtConfirmation)
{
    // Created before the purchase so that it hears the pane opened along with the box.
    PaneRecorder panes;
    Commodity* good = mana(150);
    ArtifactSubmit& submit = show(16, {{"submitAttempts", "0"}, {"submitLastTime", std::to_string(kStart - 5000)}});
    // The command is addressed to the widget's name, and a true result means that a handler took
    // it.
    EXPECT_TRUE(CommandDispatcher::instance().dispatch(Command("buy", {}, "submit")));
    EXPECT_EQ(panes.panes, (std::vector<std::string>{"mana"}));
    JMessageBox* box = bench.shownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTexts().at(JMessageBox::kTextMessage), "ART_BUY_ATTEMPTS_MSG");
    EXPECT_EQ(box->getPrice(), "100");
    bench.answer("left");
    // 150 mana less the price of 100 leaves 50.
    EXPECT_EQ(good->getAmount(), 50u);
    EXPECT_EQ(submit.getAttempts(), 100);
    // A purchase also restarts the day: the reset time moves from 5000 seconds ago to now.
    EXPECT_EQ(submit.getLastResetTime(), kStart);
    EXPECT_EQ(stored("submitLastTime"), std::to_string(kStart));
    EXPECT_EQ(panes.panes, (std::vector<std::string>{"mana", "back"}));

    // Short of mana: the no-mana box, whose yes leads to the bank.
    bench.clearTrace();
    CommandDispatcher::instance().dispatch(Command("buy", {}, "submit"));
    box = bench.shownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTexts().at(JMessageBox::kTextMessage), "ART_MSG_NO_MANA");
    bench.answer("left");
    // 50 mana does not cover the price of 100, and answering the box leaves the amount untouched.
    EXPECT_EQ(good->getAmount(), 50u);
    // Sent to the application, which the bench does not register.
    std::vector<std::string> commands = bench.trace("nohandler");
    EXPECT_NE(std::find(commands.begin(), commands.end(), "- show_bank crossfade"), commands.end());

    // A purchase box confirmed after the mana fell changes nothing and leads to the bank.
    good->add(100, false);
    // With one attempt used, a wrongful refill would show as 100 instead of 99.
    submit.useAttempt();
    ASSERT_EQ(submit.getAttempts(), 99);
    CommandDispatcher::instance().dispatch(Command("buy", {}, "submit"));
    ASSERT_NE(bench.shownBox(), nullptr);
    // The 150 held when the box opened drops to 90, below the price, before the player confirms.
    good->consume(60);
    bench.clearTrace();
    bench.answer("left");
    EXPECT_EQ(good->getAmount(), 90u);
    EXPECT_EQ(submit.getAttempts(), 99);
    commands = bench.trace("nohandler");
    EXPECT_NE(std::find(commands.begin(), commands.end(), "- show_bank crossfade"), commands.end());

    // The handler answers only while the counter is shown.
    root->willDisappear();
    root->didDisappear();
    EXPECT_FALSE(CommandDispatcher::instance().dispatch(Command("buy", {}, "submit")));
}

} // namespace
