// The reward box over a fixture layout and the checker's grants through it:
// where the goods go, their texts, the unlimited picture, the buttons, the
// merge of a bonus into a purchase, headers, statistics, the unlimited pack
// on the DORVEX store, and the boxes' lifetime with their callers.
#include "BonusTestSupport.h"

#include "bonus/ShopBonusMessageBox.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <functional>

using namespace bonustest;

namespace {

// Drives the bonus checker through whole grants and examines the reward box that comes up. A test
// builds packs, grant() hands them to the checker and runs a few frames, and the test then reads
// the box's slots, texts and flags, clicks a button and runs more frames so that the box closes.
// Balances, logged events and the trace file show what the grant did besides opening the box. The
// checker keeps a closed box until the next grant, so a test may still look at it after the click.
// The layout and the texts must be written before the environment starts.
std::string posImage(int i)
{
    return "<Image name=\"pos_" + std::to_string(i) +
           "\" x=\"10\" y=\"0\" width=\"40\" height=\"40\"><Text name=\"pos_desc\"/><Text name=\"pos_amount\"/></Image>";
}

// The content area is 240 high, and all three slots start at y 0, so their final height comes from
// the box's own placement. The message has a text of its own, which shows whether the box replaced
// it.
const std::string kRewardLayout = "<Dialog name=\"shop_bonus_box\" x=\"100\" y=\"100\" width=\"400\" height=\"400\">"
                                  "<Widget name=\"bonus_content\" x=\"0\" y=\"20\" width=\"300\" height=\"240\">" +
                                  posImage(1) + posImage(2) + posImage(3) +
                                  "<Image name=\"pos_unlim\" visible=\"0\"/></Widget>"
                                  "<Text name=\"message\" text=\"layout text\"/>"
                                  "<Button name=\"middle\" y=\"300\" width=\"100\" height=\"40\"/>"
                                  "<Button name=\"close\" x=\"360\" width=\"40\" height=\"40\"/></Dialog>";

// Counts the calls a box makes to its caller and keeps each result. A dialog that is not a message
// box is recorded as -1, which no button here gives.
class Caller : public DialogDelegate {
public:
    void dialogWillShow(Dialog*, uint64_t) override { ++shown; }
    void dialogDidClose(Dialog* dialog, uint64_t) override
    {
        ++closed;
        auto* box = dynamic_cast<JMessageBox*>(dialog);
        results.push_back(box != nullptr ? box->getResult() : -1);
    }
    int shown = 0;
    int closed = 0;
    std::vector<int> results;
};

class RewardBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.writeLayout(ShopBonusMessageBox::kDefaultLayoutFile, kRewardLayout);
        env.writeTexts("<String name=\"SHOP_GRAY_DESC_2\">Gray frames for %s h</String>"
                       "<String name=\"SHOP_DOTTED_DESC_2\">Dots for %s h</String>"
                       "<String name=\"SHOP_DESC_HINT1\">Small hint</String>"
                       "<String name=\"THANKS\">Thank you</String>");
        env.start();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // checker without a check of their own.
        ASSERT_NE(env.checker(), nullptr);
    }

    // The name matters as well as the goods: "mana_unlimited" selects the box's unlimited form.
    // The items point to goods owned by env.
    BonusPack pack(std::vector<std::pair<std::string, int64_t>> items, const std::string& name = "p")
    {
        BonusPack made;
        made.name = name;
        for (const auto& [good, amount] : items)
            made.items.push_back(BonusPackItem{&env.good(good), amount, true});
        return made;
    }
    // Grants, then lets the box come up; the box shown.
    ShopBonusMessageBox* grant(const BonusPack* purchased, const BonusPack* bonus, DialogDelegate* caller = nullptr,
                               const std::string& text = "THANKS")
    {
        env.checker()->giveBonus(purchased, bonus, text, caller);
        env.frames(3);
        // The result is null when no dialog is up or when it is of another type, so callers assert
        // on it before use.
        return dynamic_cast<ShopBonusMessageBox*>(env.shownDialog());
    }
    static std::string text(Widget* parent, const std::string& name)
    {
        // The search is recursive. A missing parent or label gives "?", which keeps it apart from
        // a label that is there but empty.
        auto* label = parent != nullptr ? parent->findChildAs<Label>(name, true) : nullptr;
        return label != nullptr ? label->getText() : "?";
    }
    static JImage* slot(ShopBonusMessageBox* box, int i)
    {
        return box->findChildAs<JImage>("pos_" + std::to_string(i), true);
    }

    BonusEnvironment env;
};

} // namespace

TEST_F(RewardBoxTest, LaysOutTheGoodsWithTheirTexts)
{
    EventLog log({"play_pos_1_anim", "play_pos_2_anim", "play_pos_3_anim"});
    BonusPack two = pack({{"hint1", 2}, {"gray", 24}});
    // An amount of -1 leaves the slot's amount text empty, while the picture and the description
    // still appear.
    two.items[0].amount = -1;
    ShopBonusMessageBox* box = grant(nullptr, &two);
    ASSERT_NE(box, nullptr);
    // Each line is cut at its first space, so only the event names are compared and not what was
    // sent with them.
    for (std::string& line : log.lines)
        line = line.substr(0, line.find(' '));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"play_pos_1_anim", "play_pos_1_anim", "play_pos_2_anim"}));
    ofRectangle first = slot(box, 1)->getFrame();
    ofRectangle second = slot(box, 2)->getFrame();
    // Two goods divide the height of 240 into three equal steps of 80, which puts the slot centres
    // at 80 and 160. The x position stays as the layout gave it.
    EXPECT_FLOAT_EQ(first.y + first.height / 2, 80.0f);
    EXPECT_FLOAT_EQ(second.y + second.height / 2, 160.0f);
    EXPECT_FLOAT_EQ(first.x, 10.0f);
    EXPECT_TRUE(slot(box, 1)->isVisible());
    EXPECT_FALSE(slot(box, 3)->isVisible());
    EXPECT_EQ(slot(box, 1)->getImage(), env.app().getImageManager()->getImage("icons/hint1.png"));
    // The getImage() call in the comparison took a reference for the test, which is given back
    // here.
    env.app().getImageManager()->releaseImage("icons/hint1.png");
    EXPECT_EQ(text(slot(box, 1), "pos_desc"), "Small hint");
    EXPECT_EQ(text(slot(box, 1), "pos_amount"), ""); // amount -1
    EXPECT_EQ(text(slot(box, 2), "pos_desc"), "Gray frames for 24 h");
    EXPECT_EQ(text(slot(box, 2), "pos_amount"), "24");
    EXPECT_EQ(text(box, "message"), "Thank you");
    EXPECT_FALSE(box->findChild("pos_unlim", true)->isVisible());
}

TEST_F(RewardBoxTest, UnlimitedShowsOnlyItsPictureAndKeepsTheMessage)
{
    EventLog log({"play_pos_1_anim"});
    BonusPack unlimited = pack({{"mana", 1}}, "mana_unlimited");
    ShopBonusMessageBox* box = grant(&unlimited, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->unlimited);
    EXPECT_TRUE(box->findChild("pos_unlim", true)->isVisible());
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(slot(box, i)->isVisible()) << i;
    // grant() passed THANKS, yet the layout's message stays, so the unlimited form does not use
    // the text argument.
    EXPECT_EQ(text(box, "message"), "layout text");
    // The slots are hidden, so no slot animation may start either.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(RewardBoxTest, CloseKeepsTheResultAndLetsThePackGoTheMiddleButtonAnswersTwo)
{
    for (const char* button : {"close", "middle"}) {
        // Caller and pack belong to one pass of the loop. The frames after the click let the box
        // finish with both before they are destroyed.
        Caller caller;
        BonusPack one = pack({{"hint1", 1}});
        ShopBonusMessageBox* box = grant(nullptr, &one, &caller);
        ASSERT_NE(box, nullptr) << button;
        ASSERT_NE(box->bonusPack, nullptr);
        env.click(box, button);
        // The box lets go of the pack during the click itself, before any frame runs, while the
        // caller's result is read only after the frames.
        EXPECT_EQ(box->bonusPack, nullptr) << button;
        EXPECT_FALSE(box->paid);
        env.frames(5);
        EXPECT_EQ(caller.shown, 1) << button;
        // Closing leaves the result at 0, and the middle button answers 2.
        EXPECT_EQ(caller.results, std::vector<int>{std::string(button) == "close" ? 0 : 2}) << button;
    }
}

TEST_F(RewardBoxTest, GrantsMergeApplyAndReport)
{
    Trace::open(env.dir().file("trace.txt"));
    // The trace records commands to a file, which the store cases at the end search for the layout
    // command.
    Trace::observeEventsAndCommands();
    struct Case {
        const char* what;
        std::function<void()> run;
        std::function<void(ShopBonusMessageBox*)> check;
    };
    EventLog log({"event_mana_bonus_received", "event_common_send_stat_cstring"});
    Commodity& mana = env.good("mana");
    // Paid and free mana are noted separately, because the kind of grant decides which of the two
    // grows.
    const uint64_t freeMana = mana.getFree();
    const uint64_t paidMana = mana.getPaid();
    const uint64_t hints = env.good("hint2").getAmount();
    BonusPack bought = pack({{"mana", 500}, {"hint1", 1}}, "inapp_pack");
    bought.header = "Bought!";
    BonusPack extra = pack({{"mana", 100}, {"hint2", 3}}, "extra");
    ShopBonusMessageBox* box = grant(&bought, &extra);
    ASSERT_NE(box, nullptr);
    // One mana item of 600, hints kept in order; the purchase's header is not shown.
    EXPECT_EQ(text(slot(box, 1), "pos_amount"), "600");
    EXPECT_EQ(text(slot(box, 2), "pos_amount"), "1");
    EXPECT_EQ(text(slot(box, 3), "pos_amount"), "3");
    EXPECT_EQ(text(box, "message"), "Thank you");
    // The merged bonus counts as part of the purchase: 500 + 100 go to the paid balance and the
    // free one stays as it was.
    EXPECT_EQ(mana.getPaid(), paidMana + 600);
    EXPECT_EQ(mana.getFree(), freeMana);
    std::vector<std::string> lines = log.take();
    ASSERT_EQ(lines.size(), 2u);
    // The statistics carry the bonus pack as it was before the merge, and the mana event reports
    // its 100, not the 600 shown in the slot.
    EXPECT_EQ(lines[0], "event_common_send_stat_cstring STAT_MANA_REWARD_RECEIVED " + extra.toJson());
    EXPECT_EQ(lines[1], "event_mana_bonus_received object 100");
    // Each box is closed before the next grant, so that the dialog found afterwards is the new
    // one.
    env.click(box, "middle");
    env.frames(5);

    // A bonus alone: its header in front, free goods, its mana reported.
    BonusPack gift = pack({{"mana", 30}}, "gift");
    gift.header = "From friends";
    box = grant(nullptr, &gift);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(text(box, "message"), "From friends\nThank you");
    // Without a purchase the same kind of pack adds to the free balance instead.
    EXPECT_EQ(mana.getFree(), freeMana + 30);
    lines = log.take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "event_mana_bonus_received object 30");
    env.click(box, "middle");
    env.frames(5);

    // Not applied: shown only.
    BonusPack shownOnly = pack({{"hint2", 4}}, "shown");
    shownOnly.needApply = false;
    box = grant(nullptr, &shownOnly);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(text(slot(box, 1), "pos_amount"), "4");
    EXPECT_EQ(env.good("hint2").getAmount(), hints + 3); // the merge's 3 only
    // A pack that is not applied sends neither the statistics nor the mana event. take() also
    // emptied the log earlier, so nothing from the previous grants is left in it.
    EXPECT_TRUE(log.take().empty());
    env.click(box, "middle");
    env.frames(5);

    // The unlimited purchase: only the box's flag, unless the store is DORVEX.
    BonusPack unlimited = pack({{"hint1", 1}}, "mana_unlimited");
    // The order matters: the trace file and the configuration flag keep what earlier passes wrote,
    // so the store that must leave no mark has to come first.
    for (const char* store : {"IOS", "dorvex"}) {
        env.device().store = store;
        box = grant(&unlimited, nullptr);
        ASSERT_NE(box, nullptr) << store;
        EXPECT_TRUE(box->unlimited);
        bool dorvex = std::string(store) == "dorvex";
        EXPECT_EQ(env.config().getBool("dorvex_inapp_disable"), dorvex) << store;
        std::string trace = TempDir::read(env.dir().file("trace.txt"));
        // The layout command is expected in the trace exactly when the flag above was set.
        EXPECT_EQ(trace.find("command - layout back") != std::string::npos, dorvex) << store;
        env.click(box, "middle");
        env.frames(5);
    }
    Trace::close();
}

TEST_F(RewardBoxTest, ClosedBoxesGoAtTheNextGrantAndCallersHearOnce)
{
    BonusPack one = pack({{"hint1", 1}});
    Caller caller;
    ShopBonusMessageBox* box = grant(nullptr, &one, &caller);
    ASSERT_NE(box, nullptr);
    env.click(box, "middle");
    env.frames(5);
    EXPECT_EQ(caller.closed, 1);
    // The closed box still counts, since it is removed at the next grant and not when it closes.
    EXPECT_EQ(env.checker()->getRewardBoxCount(), 1u);
    // The weak reference turns null when the box is destroyed, so it can be checked without
    // touching freed memory.
    WeakRef<Widget> gone(box);
    grant(nullptr, &one);
    EXPECT_EQ(gone.get(), nullptr);
    // The grant removed the old box and added its own, which leaves the count at 1.
    EXPECT_EQ(env.checker()->getRewardBoxCount(), 1u);
    EXPECT_EQ(caller.closed, 1);

    // A caller that dies while its box is up is not told.
    auto shortLived = std::make_unique<Caller>();
    // The box of the previous grant is still up and must be closed first, or it would be the one
    // found later.
    env.click(dynamic_cast<JMessageBox*>(env.shownDialog()), "middle");
    env.frames(5);
    box = grant(nullptr, &one, shortLived.get());
    ASSERT_NE(box, nullptr);
    // The caller dies while the box still has it as delegate. The click and the frames that follow
    // must not reach it.
    shortLived.reset();
    env.click(box, "middle");
    env.frames(5);
    grant(nullptr, &one);
    // The box whose caller died is removed like the others, so only the newest one is left.
    EXPECT_EQ(env.checker()->getRewardBoxCount(), 1u);
}
