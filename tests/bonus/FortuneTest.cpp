// The fortune wheel: its slots, quotas, spins, prizes, jackpot stars and the
// motion of a spin, frame by frame.
#include "BonusTestSupport.h"

#include "bonus/MessageBoxFortune.h"
#include "core/Angle.h"
#include "support/StdoutCapture.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace bonustest;

namespace {

// Counts matches that do not overlap, going on behind each one. The searched part must not be
// empty: an empty text is found again at the same place and the loop would not end.
size_t occurrences(const std::string& text, const std::string& part)
{
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

// Unlike the daily fixture, this one starts the environment in SetUp. Tests then steer the wheel
// through config keys, which outlive a single showing, so what one part of a test leaves there is
// seen by the next.
class FortuneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.writeFortuneScreens();
        // A plain message box with three buttons, needed by the test that runs out of mana and
        // expects a box to come up.
        env.writeLayout("message_box/message_box.xml", "<Dialog name=\"box\" width=\"300\" height=\"200\">"
                                                       "<Button name=\"left\" width=\"40\" height=\"40\"/>"
                                                       "<Button name=\"right\" x=\"50\" width=\"40\" height=\"40\"/>"
                                                       "<Button name=\"middle\" x=\"100\" width=\"40\" height=\"40\"/>"
                                                       "</Dialog>");
        env.start();
        setMana(1000);
    }
    // Empties the purse before filling it, so the result is the exact amount whatever the start or
    // earlier prizes left in it.
    void setMana(uint64_t amount)
    {
        Commodity& mana = env.good("mana");
        mana.consume(mana.getAmount());
        mana.add(amount, false);
    }
    // Shows the wheel (again).
    MessageBoxFortune& show()
    {
        // Passing through the main menu makes sure the wheel is really entered anew, even if it
        // was already on the screen. The tests go on with the newest reference and leave earlier
        // ones alone.
        env.changeScreen("MainMenu");
        env.changeScreen("Fortune");
        auto* wheel = dynamic_cast<MessageBoxFortune*>(env.app().getCurrentLayout());
        EXPECT_NE(wheel, nullptr);
        return *wheel;
    }
    // Hands the button straight to the wheel without a touch on the screen, so a hidden button can
    // be clicked too. The button test needs this to click "spin" while it is replaced by
    // "spin_disabled".
    void click(MessageBoxFortune& wheel, const std::string& name)
    {
        JButton* button = wheel.findChildAs<JButton>(name, true);
        ASSERT_NE(button, nullptr) << name;
        wheel.buttonClicked(button);
    }
    // Frames until the spin is over; the frame count.
    int spinToEnd(MessageBoxFortune& wheel)
    {
        // The limit of 2000 frames is 32 seconds of wheel time. It turns a spin that does not end
        // into a failed expectation instead of a hanging test. A wheel at rest returns 0.
        int frames = 0;
        while (wheel.isSpinning() && frames < 2000) {
            wheel.update(JTime::fromMilliseconds(16));
            ++frames;
        }
        return frames;
    }
    // A prize table seen before (no new cycle when shown).
    void setTable(const std::string& table)
    {
        // Writing both keys alike makes the table look like the one last shown, so counters and
        // stars survive the showing. Tests that want a restart write the first key alone.
        config().setString("fortune_wheel_slots", table);
        config().setString("fortune_wheel_slots_last_save", table);
    }
    Config& config() { return env.config(); }
    BonusEnvironment env;
};

TEST_F(FortuneTest, TheDefaultWheelPutsTheJackpotAtPositionOneAndShowsItsPrices)
{
    MessageBoxFortune& wheel = show();
    ASSERT_EQ(wheel.getSlots().size(), 8u);
    EXPECT_EQ(wheel.getSlots()[0].kind, "_JACKPOT_");
    // Positions are looked up by prize index: getPositions()[a] is the number of the slot that
    // holds prize a. The jackpot is prize 0 and stands in "slot_1".
    EXPECT_EQ(wheel.getPositions()[0], 1);
    Widget* slot1 = wheel.findChild("slot_1", true);
    EXPECT_TRUE(slot1->findChild("_JACKPOT_", false)->isVisible());
    EXPECT_FALSE(slot1->findChild("mana", false)->isVisible());
    // One prize child shows in each slot; amounts in "txt".
    for (size_t a = 0; a < 8; ++a) {
        Widget* slot = wheel.findChild("slot_" + std::to_string(wheel.getPositions()[a]), true);
        // Each slot holds a child for several kinds of prize, and the wheel shows the one that
        // fits. Counting the visible ones catches both an empty slot and two prizes on top of each
        // other.
        int shown = 0;
        for (Widget* child : slot->getChildren())
            shown += child->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, 1);
        const FortuneSlot& prize = wheel.getSlots()[a];
        if (prize.kind == "mana") {
            EXPECT_EQ(slot->findChild("mana", false)->findChildAs<Label>("txt", true)->getText(),
                      std::to_string(prize.quantity));
        }
    }
    EXPECT_EQ(wheel.findChild("price_1", true)->findChildAs<Label>("txt", true)->getText(), "4800");
    EXPECT_EQ(wheel.findChild("price_3", true)->findChildAs<Label>("txt", true)->getText(), "120");
    // Nothing has been spun yet, so the free spin is ready and its button takes the place of the
    // paid one.
    EXPECT_TRUE(wheel.isFreeSpinReady());
    EXPECT_TRUE(wheel.findChild("spin_free", true)->isVisible());
    EXPECT_FALSE(wheel.findChild("spin", true)->isVisible());
}

TEST_F(FortuneTest, QuotasDecideTheWinnerAndCyclesRestart)
{
    // Every quota used up: the last slot wins.
    config().setString("fortune_wheel_slots", "{\"mana\":{\"quantity\":30,\"appear_prob\":100,\"choose_prob\":1},"
                                              "\"gray\":{\"quantity\":12,\"appear_prob\":100,\"choose_prob\":1}}");
    // The wheel is shown before the counters are written. The table above is new to it, so showing
    // it starts a fresh cycle and would wipe counters that were set earlier.
    MessageBoxFortune& wheel = show();
    ASSERT_EQ(wheel.getSlots().size(), 2u);
    const std::string last = wheel.getSlots()[1].counterKey();
    // Each prize has a quota of 1 and a count of 1, so neither has a win left. The choice then
    // falls back to the last slot, index 1, and it is repeated five times to rule out a lucky
    // draw.
    config().setString("fortune_save_counter", "{\"mana_30\":{\"counter\":1},\"gray_12\":{\"counter\":1}}");
    config().setInt("fortune_spin_count", 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(wheel.chooseWinner(), 1);
    // 10000 granted spins restart the cycle (counters and stored stars).
    config().setInt("fortune_spin_count", 9999);
    // The stars show which kind of restart takes place: this showing keeps them, because the table
    // is now known, and the spin that brings the count from 9999 to 10000 clears them.
    config().setInt("fortune_jackpot_stars", 2);
    MessageBoxFortune& again = show();
    EXPECT_EQ(again.getStars(), 2);
    again.startSpin();
    spinToEnd(again);
    EXPECT_EQ(config().getInt("fortune_spin_count"), 0);
    EXPECT_EQ(config().getString("fortune_save_counter"), "");
    EXPECT_EQ(config().getInt("fortune_jackpot_stars"), 0);
    // A changed table restarts the cycle when shown.
    config().setInt("fortune_spin_count", 5);
    config().setInt("fortune_jackpot_stars", 1);
    // Just the current table is changed, not the saved copy. The difference between the two is
    // what makes the next showing drop the spin count of 5 and the star.
    config().setString("fortune_wheel_slots", "{\"hint1\":{\"quantity\":5,\"appear_prob\":1,\"choose_prob\":3}}");
    MessageBoxFortune& changed = show();
    EXPECT_EQ(config().getInt("fortune_spin_count"), 0);
    EXPECT_EQ(changed.getStars(), 0);
}

TEST_F(FortuneTest, PrizesGrantTheirGoodsAndReportTheirWins)
{
    EventLog events({"event_fortune_action"});
    struct Case {
        const char* table;
        const char* win;
        const char* good;
        int64_t gained;
    };
    // Each table holds a single prize, so the winner is certain. The gain is not always the
    // quantity: "disable_repetitions" reports 7 but adds one unit, the chest pays the 30 mana of
    // its pack, and "_SPIN_" adds nothing.
    const Case cases[] = {
        {"{\"mana\":{\"quantity\":30,\"appear_prob\":1,\"choose_prob\":5}}", "{\"name\" : \"mana\" , \"fortune_amount\" : \"30\"}",
         "mana", 30},
        {"{\"disable_repetitions\":{\"quantity\":7,\"appear_prob\":1,\"choose_prob\":5}}",
         "{\"name\" : \"disable_repetitions\" , \"fortune_amount\" : \"7\"}", "disable_repetitions", 1},
        {"{\"_CHEST_\":{\"appear_prob\":1,\"choose_prob\":5,\"bonus_pack\":\"like_pack\"}}",
         "{\"name\" : \"_CHEST_\" , \"bonuspack\" : \"like_pack\"}", "mana", 30},
        {"{\"_SPIN_\":{\"appear_prob\":1,\"choose_prob\":5}}", "{\"name\" : \"_SPIN_\"}", "mana", 0},
    };
    for (const Case& c : cases) {
        setTable(c.table);
        MessageBoxFortune& wheel = show();
        const uint64_t before = env.good(c.good).getAmount();
        // The free spin costs no mana, so the difference measured afterwards is the prize alone.
        click(wheel, "spin_free");
        spinToEnd(wheel);
        env.frames(2);
        // The amounts are unsigned; casting their difference to a signed number makes a loss show
        // up as a small negative value instead of a huge positive one.
        EXPECT_EQ(static_cast<int64_t>(env.good(c.good).getAmount() - before), c.gained) << c.win;
        EXPECT_EQ(events.take(), std::vector<std::string>{std::string("event_fortune_action - ") + c.win});
        // Only a "_SPIN_" win makes the free spin available at once.
        wheel.update(JTime::fromMilliseconds(16));
        EXPECT_EQ(wheel.isFreeSpinReady(), std::string(c.win).find("_SPIN_") != std::string::npos) << c.win;
        // Clears the time of the last free spin, so the next row can click "spin_free" again
        // without waiting for the cooldown.
        config().setInt("fortune_last_free_spin_time", 0);
        env.app().getDialogManager()->closeAll(true);
    }
}

// A prize whose quantity is not a credit is left off the wheel with one line;
// the others stand in their slots as ever. A spin price that is no amount
// sells no spin and takes nothing.
TEST_F(FortuneTest, APrizeOrPriceThatIsNoAmountIsLeftOut)
{
    // Three ways to be refused: a negative quantity, one that is one above the largest 32-bit
    // signed number, and a number written as text. The key "mana" appears twice on purpose, and
    // both entries have to be noticed.
    setTable("{\"mana\":{\"quantity\":-50,\"appear_prob\":1,\"choose_prob\":5},"
             "\"hint1\":{\"quantity\":5,\"appear_prob\":1,\"choose_prob\":5},"
             "\"mana\":{\"quantity\":2147483648,\"appear_prob\":1,\"choose_prob\":5},"
             "\"gray\":{\"quantity\":12,\"appear_prob\":1,\"choose_prob\":5},"
             "\"dotted\":{\"quantity\":\"7\",\"appear_prob\":1,\"choose_prob\":5}}");
    // The capture starts before the showing, because that is when the table is read and the
    // refusals are printed.
    StdoutCapture capture;
    MessageBoxFortune& wheel = show();
    const std::string log = capture.finish();
    std::vector<std::string> slots;
    for (const FortuneSlot& slot : wheel.getSlots())
        slots.push_back(slot.kind + " " + std::to_string(slot.quantity));
    // Sorted because the test is about which prizes remain, not about the order in which the wheel
    // holds them.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<std::string>{"gray 12", "hint1 5"}));
    // Once for each of the two bad mana entries: the second must not be lost because it repeats
    // the key.
    EXPECT_EQ(occurrences(log, "the quantity of the prize mana"), 2u) << log;
    EXPECT_EQ(occurrences(log, "the quantity of the prize dotted"), 1u) << log;
    // Each drawn prize shows its own quantity at its own position; no slot
    // shows a refused one.
    for (size_t a = 0; a < wheel.getSlots().size(); ++a) {
        Widget* slot = wheel.findChild("slot_" + std::to_string(wheel.getPositions()[a]), true);
        ASSERT_NE(slot, nullptr);
        Widget* prize = slot->findChild(wheel.getSlots()[a].kind, false);
        ASSERT_NE(prize, nullptr);
        EXPECT_TRUE(prize->isVisible());
        EXPECT_EQ(prize->findChildAs<Label>("txt", true)->getText(), std::to_string(wheel.getSlots()[a].quantity));
        EXPECT_FALSE(slot->findChild("mana", false)->isVisible());
    }

    // Marks the free spin as just used, which brings the paid button into play; the update lets
    // the wheel notice.
    config().setInt("fortune_last_free_spin_time", BonusEnvironment::kNow);
    wheel.update(JTime::fromMilliseconds(16));
    // Negative, zero, a fraction, digits followed by letters, and one above the 32-bit signed
    // limit. Each must leave the 1000 mana untouched, start no spin and print one line.
    for (const char* price : {"-50", "0", "2.5", "50abc", "2147483648"}) {
        config().setString("fortune_spin_price", price);
        StdoutCapture refused;
        click(wheel, "spin");
        const std::string line = refused.finish();
        EXPECT_EQ(env.good("mana").getAmount(), 1000u) << price;
        EXPECT_FALSE(wheel.isSpinning()) << price;
        EXPECT_EQ(occurrences(line, "fortune_spin_price"), 1u) << price << line;
        // Nor does its button show it.
        wheel.update(JTime::fromMilliseconds(16));
        EXPECT_EQ(wheel.findChild("spin", true)->findChildAs<Label>("price", true)->getText(), "") << price;
    }
    // A good price shows again after one update of the same wheel, so the price is not fixed at
    // the moment of showing.
    config().setString("fortune_spin_price", "80");
    wheel.update(JTime::fromMilliseconds(16));
    EXPECT_EQ(wheel.findChild("spin", true)->findChildAs<Label>("price", true)->getText(), "80");
}

TEST_F(FortuneTest, AChestWhosePackIsMissingGrantsNothingAndShowsNoBox)
{
    EventLog events({"event_fortune_action"});
    setTable("{\"_CHEST_\":{\"appear_prob\":1,\"choose_prob\":5,\"bonus_pack\":\"no_such_pack\"}}");
    MessageBoxFortune& wheel = show();
    const uint64_t mana = env.good("mana").getAmount();
    click(wheel, "spin_free");
    // The capture begins after the click, so it holds what is printed from the first frame of the
    // spin to the grant.
    StdoutCapture capture;
    spinToEnd(wheel);
    env.frames(3);
    const std::string log = capture.finish();
    EXPECT_EQ(env.shownDialog(), nullptr);
    EXPECT_TRUE(env.app().getDialogManager()->isEmpty());
    EXPECT_EQ(env.good("mana").getAmount(), mana);
    const size_t named = log.find("\"no_such_pack\"");
    ASSERT_NE(named, std::string::npos) << log;
    // The first match begins at the opening quote, so named + 1 is the first letter of the name.
    // Searching from named + 2 can no longer find that same mention, and any hit is a second one.
    EXPECT_EQ(log.find("no_such_pack", named + 2), std::string::npos) << "one line: " << log;
    // The win still counts and is reported.
    EXPECT_EQ(events.take(), std::vector<std::string>{"event_fortune_action - {\"name\" : \"_CHEST_\" , \"bonuspack\" : \"no_such_pack\"}"});
    EXPECT_EQ(config().getInt("fortune_spin_count"), 1);
}

TEST_F(FortuneTest, JackpotStarsPayOnTheThirdOrWhenLeaving)
{
    setTable("{\"_JACKPOT_\":{\"appear_prob\":1,\"choose_prob\":50,\"mana1\":120,\"mana2\":800,\"mana3\":4800}}");
    EventLog events({"event_fortune_action"});
    // Two stars are already stored, so the single win below brings the third and triggers the
    // payout named "mana3".
    config().setInt("fortune_jackpot_stars", 2);
    MessageBoxFortune& wheel = show();
    // With the purse emptied after the showing, the amount at the end is the payout itself: 4800
    // for three stars here, and 800 for two stars further down.
    setMana(0);
    // Starts the wheel without a button, so neither the price nor the free spin's cooldown plays a
    // part.
    wheel.startSpin();
    spinToEnd(wheel);
    env.frames(2);
    EXPECT_EQ(events.take(), std::vector<std::string>{"event_fortune_action - {\"name\" : \"_JACKPOT_\" , \"stars\" : \"3\"}"});
    EXPECT_EQ(env.good("mana").getAmount(), 4800u);
    EXPECT_EQ(wheel.getStars(), 0);
    EXPECT_EQ(config().getInt("fortune_jackpot_stars"), 0);
    EXPECT_TRUE(wheel.findChild("star1", true)->findChild("star_empty", true)->isVisible());
    // Two stars paid by "back".
    env.app().getDialogManager()->closeAll(true);
    config().setInt("fortune_jackpot_stars", 2);
    MessageBoxFortune& back = show();
    setMana(0);
    // Leaving with stars in hand pays them out at the rate for their number and clears them, so
    // they cannot be cashed in again on the next visit.
    EXPECT_TRUE(back.handleCommand("back", {}));
    env.frames(3);
    EXPECT_EQ(env.good("mana").getAmount(), 800u);
    EXPECT_EQ(config().getInt("fortune_jackpot_stars"), 0);
}

TEST_F(FortuneTest, ButtonsReportEveryClickAndChargeBoughtSpins)
{
    EventLog spins({"event_fortune_spin"});
    MessageBoxFortune& wheel = show();
    // A bought spin while the free one is not ready.
    config().setInt("fortune_last_free_spin_time", BonusEnvironment::kNow);
    wheel.update(JTime::fromMilliseconds(16));
    EXPECT_TRUE(wheel.findChild("spin", true)->isVisible());
    EXPECT_EQ(wheel.findChild("spin", true)->findChildAs<Label>("price", true)->getText(), "100");
    click(wheel, "spin");
    EXPECT_EQ(env.good("mana").getAmount(), 900u);
    EXPECT_TRUE(wheel.isSpinning());
    // The buttons follow the spin at the next update, not at the click itself.
    wheel.update(JTime::fromMilliseconds(16));
    EXPECT_TRUE(wheel.findChild("spin_disabled", true)->isVisible());
    EXPECT_FALSE(wheel.findChild("spin", true)->isVisible());
    // Clicks during the spin neither charge nor start anything.
    click(wheel, "spin");
    EXPECT_EQ(env.good("mana").getAmount(), 900u);
    spinToEnd(wheel);
    click(wheel, "other");
    // Too little mana: the no-mana box, whose left button leads to the bank.
    env.app().getDialogManager()->closeAll(true);
    // One short of the price of 100, the closest amount that must still be refused.
    setMana(99);
    click(wheel, "spin");
    EXPECT_EQ(env.good("mana").getAmount(), 99u);
    EXPECT_FALSE(wheel.isSpinning());
    // Four clicks give four reports: the paid spin, the click during the spin, the button "other"
    // after it, which is reported as disabled too, and the attempt with 99 mana.
    EXPECT_EQ(spins.take(), (std::vector<std::string>{"event_fortune_spin - spin_buy", "event_fortune_spin - spin_disabled",
                                                       "event_fortune_spin - spin_disabled",
                                                       "event_fortune_spin - spin_no_money"}));
    env.frames(3);
    auto* box = dynamic_cast<JMessageBox*>(env.shownDialog());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTexts().at(JMessageBox::kTextMessage), "SHOP_NO_MANA");
}

TEST_F(FortuneTest, TheFreeSpinNeedsMoreThanTheCooldownEvenWithTheClockSetBack)
{
    MessageBoxFortune& wheel = show();
    const int64_t now = BonusEnvironment::kNow;
    struct Case {
        int64_t last;
        bool ready;
    };
    // The wait is 7200 seconds and has to be exceeded: at exactly 7200 the spin is not ready, at
    // 7201 it is. A time of 0 counts as long ago. A time 50 seconds ahead, as after the clock was
    // set back, keeps the spin locked.
    for (const Case& c : {Case{now - 7200, false}, Case{now - 7201, true}, Case{0, true}, Case{now + 50, false}}) {
        config().setInt("fortune_last_free_spin_time", c.last);
        wheel.update(JTime::fromMilliseconds(16));
        EXPECT_EQ(wheel.isFreeSpinReady(), c.ready) << c.last - now;
        if (!c.ready) {
            EXPECT_EQ(wheel.findChildAs<Label>("countdown", true)->getText().find("Free in"), 0u);
        }
    }
}

TEST_F(FortuneTest, ALeftOrInterruptedSpinIsGrantedExactlyOnce)
{
    setTable("{\"hint1\":{\"quantity\":5,\"appear_prob\":1,\"choose_prob\":50}}");
    EventLog events({"event_fortune_action"});
    MessageBoxFortune& wheel = show();
    const uint64_t hints = env.good("hint1").getAmount();
    click(wheel, "spin_free");
    // The win is chosen and stored as soon as the spin starts, before the wheel has stopped. That
    // stored key is what lets a broken-off spin be paid later.
    EXPECT_NE(config().getString("fortune_pending_win"), "");
    // 100 frames of 16 ms are 1.6 seconds, well before the earliest stop of 468 frames that the
    // seeded test allows, so the screen is left in mid-spin.
    for (int i = 0; i < 100; ++i)
        wheel.update(JTime::fromMilliseconds(16));
    // Leaving the screen grants the win at once and clears the key. Without the clearing, the next
    // showing would grant it a second time.
    env.changeScreen("MainMenu");
    env.frames(2);
    EXPECT_EQ(env.good("hint1").getAmount(), hints + 5);
    EXPECT_EQ(config().getString("fortune_pending_win"), "");
    EXPECT_EQ(events.take().size(), 1u);
    EXPECT_EQ(config().getInt("fortune_spin_count"), 1);

    // A quit mid-spin leaves the key; the next showing grants it once.
    config().setString("fortune_pending_win", "{\"kind\":\"hint1\",\"quantity\":5}");
    show();
    env.frames(2);
    EXPECT_EQ(env.good("hint1").getAmount(), hints + 10);
    EXPECT_EQ(config().getString("fortune_pending_win"), "");
    EXPECT_EQ(events.take().size(), 1u);
    // A further showing finds no key and must add nothing: the count stays at 5 from the first
    // spin plus 5 from the restored one.
    show();
    EXPECT_EQ(env.good("hint1").getAmount(), hints + 10);
}

TEST_F(FortuneTest, ASeededSpinTurnsTheSameWayEveryTimeAndStopsOnTheWinner)
{
    std::vector<std::vector<float>> runs;
    std::vector<int32_t> winners;
    for (int run = 0; run < 2; ++run) {
        // Both runs start from the same wall clock, which has to lead to the same draws. The free
        // spin is made ready again so that each run begins with the same click.
        env.setWallClock(1700000000);
        config().setInt("fortune_last_free_spin_time", 0);
        MessageBoxFortune& wheel = show();
        click(wheel, "spin_free");
        // The winner is fixed by the click, so it can be read before the first frame.
        winners.push_back(wheel.getWinner());
        std::vector<float> angles;
        float previous = wheel.getAngle();
        int stopFrame = -1;
        int grantFrame = -1;
        for (int frame = 1; frame <= 1000 && wheel.isSpinning(); ++frame) {
            wheel.update(JTime::fromMilliseconds(16));
            angles.push_back(wheel.getAngle());
            // The wheel may slow down but must not turn back, not even by the smallest step.
            EXPECT_GE(wheel.getAngle(), previous);
            previous = wheel.getAngle();
            // Two moments are kept apart: the frame in which the wheel comes to rest, and the
            // later one in which the spin ends and the prize is granted.
            if (stopFrame < 0 && wheel.isLanded())
                stopFrame = frame;
            if (!wheel.isSpinning())
                grantFrame = frame;
        }
        ASSERT_GT(stopFrame, 0);
        // At 16 ms a frame the stop comes after about 7.5 to 10.9 seconds.
        EXPECT_GE(stopFrame, 468);
        EXPECT_LE(stopFrame, 684);
        // Sixty frames are 0.96 seconds, the pause of about one second between stop and grant; one
        // frame of rounding is allowed either way.
        EXPECT_NEAR(grantFrame - stopFrame, 60, 1);
        const double degrees = std::fmod(wheel.getTargetAngle() * 180.0 / std::numbers::pi, 360.0);
        const int32_t position = wheel.getPositions()[static_cast<size_t>(winners.back())];
        // The target lies 2 to 18 degrees past the slot's multiple of 45. For position 3 that is
        // 135 + 10 = 145, give or take 8, so from 137 to 153. The extra 0.01 is for rounding.
        EXPECT_NEAR(degrees, position * 45.0 + 10.0, 8.01) << position;
        runs.push_back(angles);
        env.app().getDialogManager()->closeAll(true);
    }
    EXPECT_EQ(winners[0], winners[1]);
    // Compares the angle of each frame exactly, so a spin that ends alike but moves differently on
    // the way still fails.
    EXPECT_EQ(runs[0], runs[1]);
}

// The pointer stands at the top of the wheel, where a slot turned to 0 degrees
// shows its prize. Whatever the draws, the wheel stops with the won slot under
// the pointer, well inside the slot's 45 degrees.
TEST_F(FortuneTest, EverySpinStopsWithTheWonSlotUnderThePointer)
{
    double farthest = 0.0;
    for (int64_t seed = 0; seed < 20; ++seed) {
        // Each round sets another clock time, which gives the draws a different start while
        // keeping the test repeatable.
        env.setWallClock(1700000000 + seed * 7919);
        MessageBoxFortune& wheel = show();
        Widget* table = wheel.findChild("wheel_table", true);
        ASSERT_NE(table, nullptr);
        // A few spins from each seed, each from where the last one stopped.
        for (int spin = 0; spin < 10; ++spin) {
            wheel.startSpin();
            ASSERT_TRUE(wheel.isSpinning());
            // Half-second steps: the stop comes a second before the grant.
            for (int i = 0; i < 40 && !wheel.isLanded(); ++i)
                wheel.stepSpin(JTime::fromSeconds(0.5));
            ASSERT_TRUE(wheel.isLanded());
            const FortuneSlot& won = wheel.getSlots()[static_cast<size_t>(wheel.getWinner())];
            // The prize shown in the slot under the pointer, and how far from
            // that slot's centre the pointer rests.
            std::string under = "nothing";
            // Stays at 180 if no prize is found under the pointer, a value no real match can give,
            // so the distance check below would fail as well.
            double off = 180.0;
            for (int position = 0; position < MessageBoxFortune::kPositions; ++position) {
                Widget* slot = table->findChild("slot_" + std::to_string(position), false);
                ASSERT_NE(slot, nullptr);
                for (Widget* prize : slot->getChildren()) {
                    if (!prize->isVisible())
                        continue;
                    // A prize has its own rotation within the table and the table turns as a
                    // whole, so the angle seen on screen is the sum of both.
                    double at = std::fmod(prize->getRotation().getDegrees() + table->getRotation().getDegrees(), 360.0);
                    // Folds the angle into the range around the top: 350 degrees becomes -10,
                    // which is near the pointer and not far from it.
                    if (at > 180.0)
                        at -= 360.0;
                    // Half of a slot's 45 degrees. A prize farther away than that belongs to a
                    // neighbouring slot.
                    if (std::fabs(at) >= 22.5)
                        continue;
                    auto* amount = prize->findChildAs<Label>("txt", false);
                    under = prize->getName() + " " + (amount != nullptr ? amount->getText() : std::string());
                    off = at;
                }
            }
            // Kinds that begin with an underscore and "disable_repetitions" are expected without
            // an amount. Both sides then end in a single space, so the texts still match.
            const bool counted = won.kind.front() != '_' && won.kind != "disable_repetitions";
            ASSERT_EQ(under, won.kind + " " + (counted ? std::to_string(won.quantity) : std::string()))
                << "seed " << seed << " spin " << spin;
            // The stop must keep 4.5 degrees clear of the slot's edge, so at most 18 from its
            // centre. That is the upper end of the 10 plus 8 degrees in the seeded test.
            EXPECT_LE(std::fabs(off), 22.5 - 4.5) << "seed " << seed << " spin " << spin;
            farthest = std::max(farthest, std::fabs(off));
            // Two seconds are more than the pause after the stop, so this one step carries the
            // spin through to its grant.
            wheel.stepSpin(JTime::fromSeconds(2.0));
            ASSERT_FALSE(wheel.isSpinning());
            env.app().getDialogManager()->closeAll(true);
        }
    }
    // The draws do reach towards the ends of the spread.
    EXPECT_GT(farthest, 17.0);
}

} // namespace
