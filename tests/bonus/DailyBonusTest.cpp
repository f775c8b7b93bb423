// The daily bonus: the schedule over a wall clock the test sets, the plan
// file, the daily box over a fixture layout (slots, arrow, goods, opening,
// the grant), and the box that stays the only one while it is queued.
#include "BonusTestSupport.h"

#include "bonus/DailyBonus.h"
#include "bonus/MessageBoxDailyBonus.h"
#include "core/EventDispatcher.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

using namespace bonustest;

namespace {

// Seconds, that is 20 hours. The tests expect this span twice over: a day falls due once it has
// passed since the previous due time, and the cycle survives for the same span again. After a
// first grant at t, day 2 can be had from t + 72001 up to t + 144000.
constexpr int64_t kSpacing = 72000;

// The widget "daily" and the commodity start hidden, so a test that finds "daily" visible knows
// the box switched it on. The three animations do nothing but wait, and none starts by itself; the
// half second of "expand" is what the closing test runs into.
std::string daySlot(int day)
{
    // Slots stand 150 apart from x = 20: day 3 gets 20 + 2 * 150 = 320, and with a width of 100
    // its centre is at 370. The arrow test relies on slots that differ in x.
    return "<Widget name=\"day_" + std::to_string(day) + "\" x=\"" + std::to_string(20 + (day - 1) * 150) +
           "\" y=\"100\" width=\"100\" height=\"120\">"
           "<Image name=\"img_open\" width=\"40\" height=\"40\"/><Image name=\"img_close\" width=\"40\" height=\"40\"/>"
           "<Text name=\"day_text\" text=\"DAY_N\"/>"
           "<BonusPackWidget name=\"bonus_pack\"><Widget name=\"daily\" visible=\"0\"/>"
           "<CommodityWidget name=\"c1\" visible=\"0\"><Text name=\"amount\"/></CommodityWidget></BonusPackWidget>"
           "<AnimController name=\"expand\" autoPlay=\"0\"><EfxWait duration=\"0.5\"/></AnimController>"
           "<AnimController name=\"hide\" autoPlay=\"0\"><EfxWait duration=\"0.1\"/></AnimController>"
           "<AnimController name=\"open\" autoPlay=\"0\"><EfxWait duration=\"0.1\"/></AnimController></Widget>";
}

std::string posImage(const std::string& name, const std::string& attributes)
{
    return "<Image name=\"" + name + "\" " + attributes +
           "><Text name=\"pos_desc\"/><Text name=\"pos_amount\"/></Image>";
}

// Landscape and portrait share one tree and differ in the "isPortrait" property alone. Both hold
// the portrait picture, hidden at first, so a test can tell which picture the box chose.
std::string dailyLayout(bool portrait)
{
    std::string out = "<Dialog name=\"daily_bonus_box\" width=\"800\" height=\"600\">";
    if (portrait)
        out += "<Properties><Property key=\"isPortrait\">1</Property></Properties>";
    for (int day = 1; day <= 5; ++day)
        out += daySlot(day);
    // The 400 by 300 size of "bonus_content" is the base of the positions the tests expect, so
    // changing it moves the numbers in the opening and portrait tests.
    out += "<Image name=\"arrow\" width=\"40\" height=\"20\"/><Text name=\"daily_bonus\"/>"
           "<Text name=\"daily_bonus_desc\" text=\"layout\"/><Text name=\"daily_bonus_come_tomorrow\" visible=\"0\"/>"
           "<Widget name=\"bonus_content\" x=\"0\" y=\"300\" width=\"400\" height=\"300\">" +
           posImage("pos_1", "x=\"5\" width=\"40\" height=\"40\"") +
           posImage("pos_2", "x=\"5\" width=\"40\" height=\"40\"") +
           posImage("pos_3", "x=\"5\" width=\"40\" height=\"40\"") +
           posImage("pos_1_for_portrait_scr", "x=\"7\" y=\"10\" width=\"60\" height=\"60\" visible=\"0\"") +
           "</Widget>"
           "<Button name=\"open_bonus\" width=\"10\" height=\"10\"/><Button name=\"get_reward\" width=\"10\" height=\"10\"/>"
           "<Button name=\"left\" width=\"10\" height=\"10\"/><Button name=\"thank_you\" width=\"10\" height=\"10\"/>"
           "<AnimController name=\"ps_animation\" autoPlay=\"0\"><EfxWait duration=\"0.1\"/></AnimController>"
           "</Dialog>";
    return out;
}

// SetUp writes files and presets but does not start the environment. Each test calls env.start()
// itself, after it has replaced the presets, goods, layout or plan it wants to differ.
class DailyBonusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.writeLayout(MessageBoxDailyBonus::kDefaultLayoutFile, dailyLayout(false));
        env.writeLayout("message_box/message_box_shop_bonus.xml", "<Dialog name=\"shop_bonus_box\"/>");
        env.writeLayout("mb/other.xml", "<Dialog name=\"other\"/>");
        env.writeTexts("<String name=\"DAY_N\">Day %s</String>");
        // With the switch at 0 the tests bring up their own box through showBox. The two tests
        // that go through the checker, for the schedule and for the queue, replace these presets
        // before they start.
        env.presets = {{"social_net_db_enabled", "0"}, {"social_net_daily_bonus_requirement", "none"}};
    }

    // An entry's place in the list is its day: the third id belongs to day 3. A list shorter than
    // five leaves the later days without an entry, and an id need not name a pack that exists; the
    // portrait test uses both.
    void writePlan(const std::vector<std::string>& ids)
    {
        std::string text = "<DailyBonusPlan>";
        for (const std::string& id : ids)
            text += "<Bonus id=\"" + id + "\"/>";
        env.dir().write("documents/daily_bonus_plan.xml", text + "</DailyBonusPlan>");
    }
    // Gives each entry as element name, colon and id, such as "Bonus:day1_pack". An entry with an
    // empty id reads "Bonus:" while one with no id attribute reads "Bonus:?", so the two stay
    // apart. Text without a root element gives an empty list.
    std::vector<std::string> planIds()
    {
        TiXmlDocument document;
        document.Parse(env.planText().c_str());
        std::vector<std::string> ids;
        if (document.RootElement() == nullptr)
            return ids;
        for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e != nullptr;
             e = e->NextSiblingElement())
            ids.push_back(std::string(e->Value()) + ":" + (e->Attribute("id") ? e->Attribute("id") : "?"));
        return ids;
    }
    // A box of the day queued directly (not through the checker).
    std::unique_ptr<MessageBoxDailyBonus> showBox(int day)
    {
        // The caller owns the box; the application is handed just the raw pointer. The test
        // therefore has to hold the result for as long as the box is in use.
        auto box = std::make_unique<MessageBoxDailyBonus>("");
        // The day is set before the box is queued, so it is known by the time the box is shown.
        box->setDay(day);
        env.app().fillMessageBox(box.get(), nullptr, 0, "", "", "", false);
        env.frames(3);
        EXPECT_EQ(env.shownDialog(), box.get());
        return box;
    }
    static JImage* pos(Widget* box, const std::string& name) { return box->findChildAs<JImage>(name, true); }
    // The opening test compares centres because the expected places are even shares of the content
    // height, whatever the picture's size: one 40 high and centred on 100 has its top at 80.
    static float centreY(Widget* widget) { return widget->getFrame().y + widget->getFrame().height / 2; }

    BonusEnvironment env;
};

} // namespace

// The sections build on each other: the config left by one is the starting point of the next. The
// value t stays fixed while the clock moves through setWallClock, so every expected time can be
// written as a distance from t.
TEST_F(DailyBonusTest, ScheduleFollowsTheWallClock)
{
    // This replaces the whole preset list, so no requirement is set and the check behaves as for
    // "reaction".
    env.presets = {{"social_net_db_enabled", "1"}};
    env.start();
    Config& config = env.config();
    const int64_t t = BonusEnvironment::kNow;

    // "reaction" without a reaction: nothing, no plan.
    EXPECT_EQ(checkDailyBonus(), 0);
    EXPECT_EQ(env.device().planWrites, 0);
    config.setUInt("db_last_reaction", t - 10);
    EXPECT_EQ(checkDailyBonus(), 1);
    EXPECT_EQ(env.device().planWrites, 1);

    // The first grant starts the cycle, written at once.
    sendNamedEvent("event_daily_bonus_receive");
    // The file is read back from disk instead of asking the config, so values that were set but
    // not yet saved would fail here. The line break in each searched text stops "db_current_day 2"
    // from matching a longer number such as 21.
    std::string saved = TempDir::read(env.dir().file("documents/config.txt"));
    EXPECT_NE(saved.find("db_first " + std::to_string(t) + "\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("db_current_day 2\n"), std::string::npos);
    EXPECT_NE(saved.find("db_next " + std::to_string(t + kSpacing) + "\n"), std::string::npos);

    struct Case {
        int64_t at;
        const char* requirement;
        uint64_t lastReaction;
        uint64_t lastElement;
        int expected;
    };
    const int64_t next = t + kSpacing;
    // The clock has to lie in the span from next + 1 to next + 72000, and the reaction or element
    // must not be older than next. In the two rows refused for their requirement the clock is
    // already good, so nothing but the requirement can be the cause.
    const Case cases[] = {
        {next, "none", 0, 0, 0},                         // due only after the due time
        {next + 1, "reaction", next - 1, 0, 0},          // no reaction since the due time
        {next + 1, "element", 0, next - 1, 0},           // no element since it
        {next + 1, "element", 0, next, 2},               // an element at the due time
        {next + kSpacing, "none", 0, 0, 2},              // the last second of the grace
    };
    // The rows can share one config because a refused check leaves the cycle as it was: after
    // three refusals the fourth row still finds day 2.
    for (const Case& c : cases) {
        env.setWallClock(c.at);
        config.setString("social_net_daily_bonus_requirement", c.requirement);
        config.setUInt("db_last_reaction", c.lastReaction);
        config.setUInt("db_last_element_open", c.lastElement);
        EXPECT_EQ(checkDailyBonus(), c.expected) << c.at - t << " " << c.requirement;
    }
    EXPECT_EQ(env.device().planWrites, 1);

    // One second later the cycle ends and a new one starts with a new plan.
    env.setWallClock(next + kSpacing + 1);
    EXPECT_EQ(checkDailyBonus(), 1);
    // The expired cycle's start is cleared at the check. The new one gets its start from the grant
    // of day 1, as the first cycle did above.
    EXPECT_EQ(config.getUInt("db_first"), 0u);
    EXPECT_EQ(env.device().planWrites, 2);
    std::vector<std::string> ids = planIds();
    // A hard stop, because the loop below indexes five entries.
    ASSERT_EQ(ids.size(), 5u) << env.planText();
    for (int day = 1; day <= 5; ++day) {
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a prefix test. The prefix is six characters long, so substr(6) leaves the bare pack
        // name.
        ASSERT_EQ(ids[day - 1].rfind("Bonus:", 0), 0u) << ids[day - 1];
        EXPECT_EQ(env.pack(ids[day - 1].substr(6)).day, day) << ids[day - 1];
    }

    // Day 5's grant at its due time N: back to day 1, N + 72000.
    const int64_t n = t + 10 * kSpacing;
    config.setUInt("db_first", t);
    config.setUInt("db_current_day", 5);
    config.setUInt("db_next", n);
    // The grant comes five seconds late, yet the next due time is expected at n + 72000 and not at
    // n + 72005. Lateness does not add up from day to day.
    env.setWallClock(n + 5);
    sendNamedEvent("event_daily_bonus_receive");
    EXPECT_EQ(config.getUInt("db_current_day"), 1u);
    EXPECT_EQ(config.getUInt("db_next"), static_cast<uint64_t>(n + kSpacing));
}

TEST_F(DailyBonusTest, ADayWithoutAPackIsPlannedEmptyAndGrantsNothing)
{
    std::string goods = kGoods + kPacks;
    // Cuts from the start of the day 3 pack up to the start of the day 4 pack, so the day 4 pack
    // has to come right after it in kPacks. Anything placed between the two would be lost as well.
    goods.erase(goods.find("<BonusPack name=\"day3_pack\""),
                goods.find("<BonusPack name=\"day4_pack\"") - goods.find("<BonusPack name=\"day3_pack\""));
    env.writeGoods(goods);
    env.start();
    makeDailyBonusPlan();
    // Index 2 is day 3. The day keeps an entry with an empty id instead of being skipped, which
    // leaves days 4 and 5 at their own places.
    EXPECT_EQ(planIds()[2], "Bonus:");
    EventLog log({"event_daily_bonus_receive"});
    std::unique_ptr<MessageBoxDailyBonus> box = showBox(3);
    env.click(box.get(), "open_bonus");
    EXPECT_FALSE(box->isGranted());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(DailyBonusTest, ClosedStateMarksTheDaysAndPointsAtToday)
{
    env.start();
    writePlan({"day1_pack", "day2_pack", "day3_pack", "day4_pack", "day5_pack"});
    std::unique_ptr<MessageBoxDailyBonus> box = showBox(3);
    for (int day = 1; day <= 5; ++day) {
        Widget* slot = box->findChild("day_" + std::to_string(day), true);
        // Days before today show the open picture; today and later days show the closed one. With
        // day 3 as today, that is open for 1 and 2 and closed for 3, 4 and 5.
        EXPECT_EQ(slot->findChild("img_open", true)->isVisible(), day < 3) << day;
        EXPECT_EQ(slot->findChild("img_close", true)->isVisible(), day >= 3) << day;
        EXPECT_EQ(slot->findChildAs<Label>("day_text", true)->getText(), "Day " + std::to_string(day));
        EXPECT_TRUE(slot->findChild("daily", true)->isVisible()) << day;
    }
    Widget* slot = box->findChild("day_3", true);
    ofRectangle arrow = box->findChild("arrow", true)->getFrame();
    // The arrow is centred on the slot's middle and on its upper edge. For day 3 the centre is
    // (370, 100), which puts the 40 by 20 arrow at x = 350, y = 90.
    EXPECT_FLOAT_EQ(arrow.x + arrow.width / 2, slot->getFrame().x + slot->getFrame().width / 2);
    EXPECT_FLOAT_EQ(arrow.y + arrow.height / 2, slot->getFrame().y);
    EXPECT_EQ(box->findChildAs<Label>("daily_bonus_desc", true)->getText(), "layout"); // requirement "none"
    EXPECT_FALSE(box->findChild("left", true)->isVisible());
    EXPECT_TRUE(box->findChild("open_bonus", true)->isVisible());
}

TEST_F(DailyBonusTest, OpeningLaysOutTheGoodsAndGrantsOnce)
{
    env.start();
    writePlan({"day1_pack", "day2_pack", "day3_pack", "day4_pack", "day5_pack"});
    EventLog log({"event_daily_bonus_receive"});
    Commodity& hints = env.good("hint1");
    const uint64_t before = hints.getAmount();
    std::unique_ptr<MessageBoxDailyBonus> box = showBox(2);
    // "get_reward" opens the box just as "open_bonus" does in the other tests.
    env.click(box.get(), "get_reward");
    // Two goods split the content height of 300 into thirds, so their centres stand at 100 and
    // 200. The third picture has no good to show and stays hidden.
    EXPECT_EQ(centreY(pos(box.get(), "pos_1")), 100.0f);
    EXPECT_EQ(centreY(pos(box.get(), "pos_2")), 200.0f);
    EXPECT_FALSE(pos(box.get(), "pos_3")->isVisible());
    EXPECT_EQ(pos(box.get(), "pos_1")->findChildAs<Label>("pos_amount", false)->getText(), "2");
    EXPECT_EQ(hints.getAmount(), before + 2);
    EXPECT_EQ(log.lines, std::vector<std::string>{"event_daily_bonus_receive object object"});
    EXPECT_TRUE(box->findChild("left", true)->isVisible());
    EXPECT_FALSE(box->findChild("open_bonus", true)->isVisible());

    // While "expand" plays a close is ignored; once it stopped, "thank_you" closes with 1.
    env.click(box.get(), "thank_you");
    EXPECT_FALSE(box->isDismissing());
    // These frames have to outlast the half second of "expand"; until it ends the box does not let
    // itself be closed.
    env.frames(40);
    env.click(box.get(), "get_reward"); // again: the layout again, no second grant
    env.frames(40);
    EXPECT_EQ(hints.getAmount(), before + 2);
    EXPECT_EQ(log.lines.size(), 1u);
    env.click(box.get(), "thank_you");
    EXPECT_TRUE(box->isDismissed());
    EXPECT_EQ(box->getResult(), 1);
}

TEST_F(DailyBonusTest, PortraitSingleGoodEmptyPacksAndUnknownPacks)
{
    env.writeLayout(MessageBoxDailyBonus::kDefaultLayoutFile, dailyLayout(true));
    // Adds a pack that is registered but holds no goods, which the box must treat differently from
    // a pack the registry does not know.
    env.writeGoods(kGoods + kPacks + "<BonusPack name=\"empty\" day=\"0\"/>");
    env.start();
    EventLog log({"event_daily_bonus_receive"});

    // Day 1 has one good, day 2 the empty pack, day 3 an unknown name, and day 4 has no entry.
    writePlan({"day1_pack", "empty", "gone"});
    std::unique_ptr<MessageBoxDailyBonus> box = showBox(1);
    env.click(box.get(), "open_bonus");
    JImage* portrait = pos(box.get(), "pos_1_for_portrait_scr");
    EXPECT_FALSE(pos(box.get(), "pos_1")->isVisible());
    EXPECT_TRUE(portrait->isVisible());
    // The single picture is centred across the content, (400 - 60) / 2 = 170, replacing the x = 7
    // of the layout, while its y of 10 is kept.
    EXPECT_FLOAT_EQ(portrait->getFrame().x, (400.0f - 60.0f) / 2.0f);
    EXPECT_FLOAT_EQ(portrait->getFrame().y, 10.0f);
    EXPECT_EQ(log.take().size(), 1u);
    // The old box is released before the next is made. Plain assignment would run showBox(2) first
    // and destroy the old box afterwards, so both would exist while the new one waits to be shown.
    box.reset();

    box = showBox(2); // an empty pack: nothing laid out, still announced
    env.click(box.get(), "open_bonus");
    EXPECT_EQ(log.take().size(), 1u);
    for (const char* name : {"pos_1", "pos_2", "pos_3"})
        EXPECT_FALSE(pos(box.get(), name)->isVisible()) << name;
    box.reset();

    for (int day : {3, 4}) { // a pack the registry lacks, and no entry at all
        box = showBox(day);
        env.click(box.get(), "open_bonus");
        EXPECT_FALSE(box->isGranted()) << day;
        EXPECT_TRUE(log.take().empty()) << day;
        box.reset();
    }
}

TEST_F(DailyBonusTest, AMissingPlanIsDrawnOnce)
{
    env.start();
    std::remove(env.dir().file("documents/daily_bonus_plan.xml").c_str());
    // Counted from here because the start itself may already have written a plan.
    const int writes = env.device().planWrites;
    std::shared_ptr<BonusPack> pack = MessageBoxDailyBonus::getPlannedBonusPack(4);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->name, "day4_pack");
    EXPECT_EQ(env.device().planWrites, writes + 1);
    // Asking for another day uses the plan drawn a moment ago, so the count of writes does not
    // move.
    MessageBoxDailyBonus::getPlannedBonusPack(5);
    EXPECT_EQ(env.device().planWrites, writes + 1);
}

// The plan of the session, its file gone since (deleted with the documents
// folder): the same plan, written again, never a new draw.
TEST_F(DailyBonusTest, APlanGoneWhileTheGameRunsIsWrittenAgain)
{
    // Day 4 is given day1_pack on purpose. A fresh draw picks packs by their own day and would put
    // day4_pack there, so the name alone tells the kept plan from a new one.
    writePlan({"day1_pack", "day2_pack", "day3_pack", "day1_pack", "day5_pack"});
    const std::string plan = env.planText();
    env.start();
    // This first request reads the plan while its file still exists; the second one has to manage
    // without the file.
    std::shared_ptr<BonusPack> pack = MessageBoxDailyBonus::getPlannedBonusPack(4);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->name, "day1_pack");
    std::remove(env.dir().file("documents/daily_bonus_plan.xml").c_str());
    pack = MessageBoxDailyBonus::getPlannedBonusPack(4);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->name, "day1_pack") << "no new draw";
    EXPECT_EQ(env.planText(), plan);
}

TEST_F(DailyBonusTest, TheQueuedBoxStaysTheOnlyOneAndKeepsItsPlan)
{
    env.presets = {{"social_net_db_enabled", "1"}, {"social_net_daily_bonus_requirement", "none"}};
    env.start();
    // The first screen change showed day 1 (requirement "none").
    ASSERT_NE(env.checker()->getDailyBonusBox(), nullptr);
    // Closing without opening grants nothing, so the schedule stays at day 1 and the next check
    // offers that day again.
    env.click(dynamic_cast<JMessageBox*>(env.shownDialog()), "thank_you"); // closed unopened
    env.frames(5);
    ASSERT_EQ(env.shownDialog(), nullptr);

    // Another dialog first; the next change queues day 1 again behind it.
    auto other = std::make_unique<JMessageBox>("mb/other.xml");
    env.app().fillMessageBox(other.get(), nullptr, 0, "", "", "", false);
    env.frames(3);
    ASSERT_EQ(env.shownDialog(), other.get());
    const int writes = env.device().planWrites;
    env.changeScreen("Groups");
    MessageBoxDailyBonus* queued = env.checker()->getDailyBonusBox();
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(env.device().planWrites, writes + 1); // a new cycle: a new plan
    const std::string plan = env.planText();
    env.changeScreen("MainMenu");
    env.changeScreen("Between"); // intermediate: never checks
    env.changeScreen("Groups");
    // The same pointer shows that the waiting box was neither replaced nor doubled, and the
    // unchanged text and write count show that its plan was not drawn again beneath it.
    EXPECT_EQ(env.checker()->getDailyBonusBox(), queued);
    EXPECT_EQ(env.planText(), plan);
    EXPECT_EQ(env.device().planWrites, writes + 1);

    EventLog log({"event_daily_bonus_receive"});
    // Once the first dialog is gone the queued box comes up by itself. Opening it yields one
    // grant, which moves the schedule to day 2.
    other->dismiss();
    env.frames(5);
    ASSERT_EQ(env.shownDialog(), queued);
    env.click(queued, "open_bonus");
    env.changeScreen("MainMenu"); // still shown: no new box
    EXPECT_EQ(env.checker()->getDailyBonusBox(), queued);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(env.config().getUInt("db_current_day"), 2u);
}
