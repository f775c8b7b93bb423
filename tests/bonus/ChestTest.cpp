// The chest: the prize list, the first and later openings, the video answers
// a chest box takes and refuses, the close time, and the chest button's offer
// windows.
#include "BonusTestSupport.h"

#include "bonus/ChestButton.h"
#include "bonus/ChestPrizeList.h"
#include "bonus/MessageBoxChest.h"
#include "bonus/MessageBoxChestSuccess.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Factory.h"
#include "math/ofMath.h"
#include "support/StdoutCapture.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

using namespace bonustest;

namespace {

// Counts line ends, so a log of one complete line gives 1.
size_t lines(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The names matter: the tests press "continue", "close" and "ok" by name, and the success box
// writes the prize into "amount".
const std::string kChestLayout = "<Dialog name=\"chest\" width=\"400\" height=\"300\">"
                                 "<Button name=\"continue\" width=\"100\" height=\"40\"/>"
                                 "<Button name=\"close\" x=\"360\" width=\"40\" height=\"40\"/></Dialog>";
const std::string kSuccessLayout = "<Dialog name=\"chest_success\" width=\"400\" height=\"300\">"
                                   "<Text name=\"amount\"/><Image name=\"img\"/><Text name=\"text\"/>"
                                   "<Button name=\"ok\" width=\"100\" height=\"40\"/></Dialog>";

// A triple is name, weight, amount, separated by any run of blanks, tabs or line ends. The total
// is the sum of the weights kept: 45 + 25 + 15 + 10 + 5 = 100 in the first case.
TEST(ChestPrizeListTest, ReadsTriplesUntilOneIsIncomplete)
{
    struct Case {
        const char* text;
        std::vector<std::string> names;
        int64_t total;
    };
    // Two outcomes need telling apart. In "mana 1 5 hint1 x 3 mana 4 4" the x is no number, so
    // reading stops and the last triple is never reached: total 1. In the case with 99999999999
    // only that prize is left out, and the weights 2 and 1 around it still add up to 3.
    const Case cases[] = {
        {"mana 45 20  hint1 25 1   mana 15 30   mana 10 50    hint2 5 1", {"mana", "hint1", "mana", "mana", "hint2"}, 100},
        {"", {}, 0},
        {"mana 1 5 hint1 2", {"mana"}, 1},
        {"mana 1 5 hint1 x 3 mana 4 4", {"mana"}, 1},
        // An amount follows the one amount rule: a whole number that is
        // refused (a sign, 0, past the limit) leaves its prize out (and its
        // weight), the later prizes stay.
        {"mana 3 -20\nhint1\t2 7", {"hint1"}, 2},
        {"mana 3 +50 hint1 2 7 mana 4 99999999999 mana 1 2147483647", {"hint1", "mana"}, 3},
        {"mana 3 0 hint1 5 0050", {"hint1"}, 5},
        {"mana 3 2147483648", {}, 0},
        // A word that is no whole number ends the list, its triple dropped.
        {"mana 3 7 hint2 2 1.5 hint1 5 5", {"mana"}, 3},
        {"mana 3 7 hint1 5 12abc mana 6 50", {"mana"}, 3},
        {"hint2 2 x mana 3 7", {}, 0},
        {"mana 3 1e3 mana 6 50", {}, 0},
    };
    for (const Case& c : cases) {
        ChestPrizeList list = ChestPrizeList::read(c.text);
        std::vector<std::string> names;
        for (const ChestPrizeList::Prize& prize : list.getPrizes())
            names.push_back(prize.name);
        EXPECT_EQ(names, c.names) << c.text;
        EXPECT_EQ(list.getTotalWeight(), c.total) << c.text;
    }
    // The single form has no weight: a name followed directly by its amount.
    ChestPrizeList::Prize single = ChestPrizeList::readSingle("  mana   100 ");
    EXPECT_EQ(single.name, "mana");
    EXPECT_EQ(single.amount, 100);
    // A first prize without its amount, or without anything, grants nothing
    // and says so in one line.
    for (const char* incomplete : {"mana", "  mana  ", ""}) {
        // A new capture for each text, so the line count below belongs to that one call.
        StdoutCapture capture;
        const ChestPrizeList::Prize prize = ChestPrizeList::readSingle(incomplete);
        const std::string log = capture.finish();
        EXPECT_EQ(prize.name, "") << incomplete;
        EXPECT_EQ(prize.amount, 0) << incomplete;
        EXPECT_EQ(lines(log), 1u) << incomplete << ": " << log;
        EXPECT_NE(log.find("chest: chest_first_time_bonus names no good with an amount; nothing granted"),
                  std::string::npos)
            << log;
    }
    // The same amount rule as in the list: signs, 0, values above 2147483647 and other number
    // forms give a prize with an empty name and amount 0.
    for (const char* refused : {"mana +50", "mana 99999999999", "mana 0", "mana -5", "mana 2147483648", "mana 1e3"}) {
        EXPECT_EQ(ChestPrizeList::readSingle(refused).name, "") << refused;
        EXPECT_EQ(ChestPrizeList::readSingle(refused).amount, 0) << refused;
    }
    EXPECT_EQ(ChestPrizeList::readSingle("mana 2147483647").amount, 2147483647);
}

TEST(ChestPrizeListTest, SeededDrawsFollowTheWeights)
{
    ChestPrizeList list = ChestPrizeList::read("mana 45 20  hint1 25 1   mana 15 30   mana 10 50    hint2 5 1");
    // The fixed seed makes the draws repeatable, so the tolerance below cannot fail by chance from
    // run to run.
    ofSeedRandom(1234);
    std::map<std::string, int> counts;
    for (int i = 0; i < 10000; ++i) {
        ChestPrizeList::Prize prize = list.draw();
        // The amount is part of the key because "mana" stands in the list three times with
        // different weights.
        counts[prize.name + " " + std::to_string(prize.amount)] += 1;
    }
    const std::map<std::string, double> expected = {
        {"mana 20", 45.0}, {"hint1 1", 25.0}, {"mana 30", 15.0}, {"mana 50", 10.0}, {"hint2 1", 5.0}};
    // Out of 10000 draws, a count divided by 100 is a percentage. As the weights add up to 100,
    // "mana 20" with weight 45 should come near 4500 draws, give or take 200.
    for (const auto& [prize, percent] : expected)
        EXPECT_NEAR(counts[prize] / 100.0, percent, 2.0) << prize;

    // A prize of weight 0 stays in the list but has no share of the total of 1, so it is not
    // drawn.
    ChestPrizeList one = ChestPrizeList::read("hint2 1 3 mana 0 9");
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(one.draw().name, "hint2");
    // An empty list has nothing to choose from and answers with a prize without a name instead of
    // failing.
    EXPECT_EQ(ChestPrizeList().draw().name, "");
}

class ChestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layouts are written before the environment starts, and the checker is asserted
        // because openBox() hands its boxes to it.
        env.writeLayout(MessageBoxChest::kLayoutFile, kChestLayout);
        env.writeLayout(MessageBoxChestSuccess::kLayoutFile, kSuccessLayout);
        env.start();
        ASSERT_NE(env.checker(), nullptr);
    }

    // A chest box queued as the button does, shown.
    MessageBoxChest* openBox()
    {
        // The checker takes ownership and hands back a plain pointer. That pointer is good only
        // until the box has closed and been dropped, so tests must not use it after that.
        auto* box = static_cast<MessageBoxChest*>(env.checker()->keepBox(std::make_unique<MessageBoxChest>()));
        env.app().fillMessageBox(box, box, 0, "", "", "", false);
        // A queued box is not on screen at once; the frames give it time to appear before the
        // check.
        env.frames(20);
        EXPECT_EQ(env.shownDialog(), box);
        return box;
    }
    // Gives null both when nothing is shown and when the dialog is some other box, so callers
    // assert on it before use.
    MessageBoxChestSuccess* shownSuccess() { return dynamic_cast<MessageBoxChestSuccess*>(env.shownDialog()); }
    // Plays the part of a watched video. The tag travels as the event's text, and the box uses it
    // to tell its own video from others.
    void answerOk(const std::string& tag = MessageBoxChest::kAdTag)
    {
        sendNamedEvent(kEventAdChestResultOk, EventValue(), EventValue(tag));
    }

    BonusEnvironment env;
};

// Follows one chest from press to payment, then a second one. Pressing "continue" only reports the
// click, and the box stays up; the prize comes with the video's answer. The first answer pays 100
// mana and clears chest_first_time_open, and that flag sends the next box to the drawn list.
TEST_F(ChestTest, TheFirstOpeningPaysTheFirstTimeBonusAndLaterOnesDraw)
{
    uint64_t mana = env.good("mana").getAmount();
    EventLog clicks({kEventAdChestClicked});
    MessageBoxChest* box = openBox();
    env.click(box, "continue");
    env.click(box, "continue");
    EXPECT_EQ(clicks.lines.size(), 2u);
    EXPECT_EQ(env.shownDialog(), box);

    answerOk();
    EXPECT_EQ(env.good("mana").getAmount(), mana + 100);
    EXPECT_FALSE(env.config().getBool(cfgkey::chest_first_time_open));
    // The success box replaces the chest box only after some frames, although the mana was paid
    // during the event itself.
    env.frames(30);
    MessageBoxChestSuccess* success = shownSuccess();
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->getGood(), &env.good("mana"));
    auto* amount = success->findChildAs<Label>("amount", true);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getText(), "100");
    EXPECT_EQ(env.config().getInt(cfgkey::chest_last_time_shown), BonusEnvironment::kNow);
    env.click(success, "ok");
    env.frames(30);
    EXPECT_EQ(env.shownDialog(), nullptr);
    // Both one-showing boxes are gone after their close.
    EXPECT_EQ(env.checker()->getKeptBoxCount(), 0u);

    // A list of total 1: always its first prize.
    env.config().setString(cfgkey::chest_bonuses, "hint2 1 3  mana 0 50");
    uint64_t hints = env.good("hint2").getAmount();
    box = openBox();
    answerOk();
    EXPECT_EQ(env.good("hint2").getAmount(), hints + 3);
    // Still + 100: the second opening did not pay the first-time bonus again.
    EXPECT_EQ(env.good("mana").getAmount(), mana + 100);
}

// With the first-time flag off and a one-prize list, an opening is worth exactly 20 mana, so a
// wrongly accepted answer or a second payment would show in the sum.
TEST_F(ChestTest, ABoxOpensItsChestOnceAndOnlyForTheChestTag)
{
    env.config().setBool(cfgkey::chest_first_time_open, false);
    env.config().setString(cfgkey::chest_bonuses, "mana 1 20");
    uint64_t mana = env.good("mana").getAmount();
    MessageBoxChest* box = openBox();
    // Any other sender's text is not the chest's video.
    answerOk("glow:3");
    sendNamedEvent(kEventAdChestResultOk);
    EXPECT_FALSE(box->isOpened());
    EXPECT_EQ(env.good("mana").getAmount(), mana);
    EXPECT_EQ(env.shownDialog(), box);

    // Two videos watched: one prize.
    answerOk();
    // A tag that continues the chest's own tag is accepted as well. No frame has passed since the
    // first answer, so the box is still there to hear this one, and its opened state is what
    // prevents a second 20 mana.
    answerOk(std::string(MessageBoxChest::kAdTag) + "_2");
    EXPECT_EQ(env.good("mana").getAmount(), mana + 20);
    env.frames(30);
    ASSERT_NE(shownSuccess(), nullptr);
}

// The chest still opens and shows its success box, but with no good and amount 0. The list ends up
// empty for a refused amount, while "nothing 1 5" is a well-formed prize whose name matches no
// good.
TEST_F(ChestTest, PrizesOfNoGoodOrNoPositiveAmountGrantNothing)
{
    env.config().setBool(cfgkey::chest_first_time_open, false);
    uint64_t mana = env.good("mana").getAmount();
    for (const char* list : {"mana 45 -20", "mana 1 0", "nothing 1 5", "mana 1 18446744073709551615"}) {
        env.config().setString(cfgkey::chest_bonuses, list);
        openBox();
        answerOk();
        env.frames(30);
        MessageBoxChestSuccess* success = shownSuccess();
        ASSERT_NE(success, nullptr) << list;
        EXPECT_EQ(success->getGood(), nullptr) << list;
        EXPECT_EQ(success->getAmount(), 0u) << list;
        // The success box has to go before the next round, or openBox() would not find its own box
        // on screen.
        env.click(success, "ok");
        env.frames(30);
    }
    EXPECT_EQ(env.good("mana").getAmount(), mana);
}

TEST_F(ChestTest, FailuresAndTheReturnCloseWithoutAPrizeAndEveryCloseIsAShowing)
{
    uint64_t mana = env.good("mana").getAmount();
    // Three ways to close without a prize: the video fails, the player returns to the application,
    // or the close button is pressed.
    const std::vector<std::function<void(MessageBoxChest*)>> closers = {
        [](MessageBoxChest*) { sendNamedEvent(kEventAdChestResultFail, EventValue(), EventValue("chest_bonus_for_ad")); },
        [](MessageBoxChest*) { sendNamedEvent(kEventApplicationReturn); },
        [this](MessageBoxChest* box) { env.click(box, "close"); },
    };
    int64_t now = BonusEnvironment::kNow;
    for (const auto& close : closers) {
        // Each round gets its own time, so chest_last_time_shown must have been written by this
        // very close and cannot be left over from the one before.
        now += 10;
        env.setWallClock(now);
        MessageBoxChest* box = openBox();
        close(box);
        env.frames(30);
        EXPECT_EQ(env.shownDialog(), nullptr);
        EXPECT_EQ(env.config().getInt(cfgkey::chest_last_time_shown), now);
        // An answer after the close reaches no box.
        answerOk();
    }
    EXPECT_EQ(env.good("mana").getAmount(), mana);
    // The first-time bonus is still waiting, because closing without a prize does not use it up.
    EXPECT_TRUE(env.config().getBool(cfgkey::chest_first_time_open));
}

class ChestButtonTest : public ChestTest {
protected:
    void SetUp() override
    {
        // The base comes first: it starts the environment, whose config the next line needs.
        ChestTest::SetUp();
        env.config().setBool(cfgkey::chest_enable, true);
        // Created by its registered name, the way a layout would do it, so the registration is
        // tested along with the class.
        button.reset(im::Factory::create<JButton>("ChestButton"));
        ASSERT_NE(dynamic_cast<ChestButton*>(button.get()), nullptr);
        button->addChild(new Label("timer_text"), 0, false);
        // Hands the label to the button, which then deletes it.
        button->getChildren().back()->setOwnedByParent(true);
        button->willAppear();
    }
    // The offer windows follow the wall clock in seconds; the 20 ms step only makes the button
    // look at it again.
    void tick(int64_t at)
    {
        env.setWallClock(at);
        button->update(JTime::fromMilliseconds(20));
    }
    std::string timer() { return button->findChildAs<Label>("timer_text", true)->getText(); }

    // Destroyed before env, which sits in the base class, so the button never outlives the
    // environment it works with.
    std::unique_ptr<JButton> button;
    EventLog log{{"chest_show", "chest_hide"}};
};

// A window lasts 300 seconds and opens with the first update, not with willAppear(). When it runs
// out, the end time is stored as a showing, and the next window starts 86400 seconds after that:
// at 86399 the button is still disabled, one second later it is enabled.
TEST_F(ChestButtonTest, AWindowOpensAtTheFirstUpdateAndCountsDown)
{
    EXPECT_FALSE(button->isVisible());
    const int64_t t = BonusEnvironment::kNow;
    tick(t);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(log.count("chest_show"), 1u);
    EXPECT_EQ(env.config().getInt(cfgkey::chest_last_timer_started), t);
    std::string full = timer();
    tick(t + 60);
    EXPECT_NE(timer(), full);
    EXPECT_FALSE(timer().empty());

    // The window runs out: it counts as a showing.
    tick(t + 300);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(log.count("chest_hide"), 1u);
    EXPECT_EQ(env.config().getInt(cfgkey::chest_last_time_shown), t + 300);
    tick(t + 300 + 86399);
    EXPECT_FALSE(button->isEnabled());
    tick(t + 300 + 86400);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(log.count("chest_show"), 2u);
}

// Losing the video only disables the button and leaves it visible, and the video's return a second
// later enables it again. A press is stored as a showing at once, at t + 2, so by the next update
// the button is disabled.
TEST_F(ChestButtonTest, LosingTheVideoDisablesTheButtonAndAPressQueuesTheBox)
{
    const int64_t t = BonusEnvironment::kNow;
    tick(t);
    env.device().video = false;
    tick(t + 1);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(log.count("chest_hide"), 1u);
    env.device().video = true;
    tick(t + 2);
    EXPECT_TRUE(button->isEnabled());

    static_cast<ChestButton*>(button.get())->buttonClicked(button.get());
    EXPECT_EQ(env.config().getInt(cfgkey::chest_last_time_shown), t + 2);
    tick(t + 3);
    EXPECT_FALSE(button->isEnabled());
    env.frames(20);
    EXPECT_NE(dynamic_cast<MessageBoxChest*>(env.shownDialog()), nullptr);

    // Switched off: never available.
    env.config().setBool(cfgkey::chest_enable, false);
    // By now far more than 86400 seconds have passed since the showing at t + 2, so only the
    // switch can be keeping the button disabled.
    tick(t + 200000);
    EXPECT_FALSE(button->isEnabled());
}

} // namespace
