// The ghost element offer: its price by purchases so far and unit price
// (saturating in 64 bits), its checked text, and the records kept under fresh
// tags until the box closes, whatever the answer.
#include "HintTestSupport.h"
#include "MessageBoxServices.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/GhostOffer.h"
#include "shop/CommodityManager.h"
#include "ui/DialogDelegate.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/MessageBoxTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// An owner as a screen or a field is one: the box's delegate, handing the
// close on to its offer.
struct GhostOfferOwner : DialogDelegate {
    // Passes the close on and drops the offer's own answer, which tells whether the tag was known;
    // tests that need it call the offer directly.
    void dialogDidClose(Dialog* dialog, uint64_t tag) override { offer.dialogDidClose(dialog, tag); }
    // The pending records live here, so each owner keeps its own set.
    GhostOffer offer;
};

// Shows the box and presses one of its buttons.
void pressGhostBoxButton(JMessageBox& box, const char* button)
{
    // This only presses the button; the tests report the close themselves by calling
    // dialogDidClose with the box and its tag.
    box.willAppear();
    box.buttonClicked(dynamic_cast<JButton*>(box.findChild(button, true)));
}

// Starts each test with 100 mana, a unit price of 10 and 4 earlier unlocks, so an offer costs 30:
// four purchases put the multiplier at 3.
class GhostOfferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The game must exist before game() is used below, since that dereferences the current
        // game.
        env.makeCurrentGame();
        env.writeLayout(JMessageBox::kDefaultLayoutFile, messageBoxLayout());
        env.dir().write("goods/commodities.xml", "<Commodities><Commodity name=\"mana\"/></Commodities>");
        env.application().getCommodityManager()->loadFolder(env.dir().file("goods"));
        config().setUInt("initgame_params_mana", 100);
        config().setUInt(cfgkey::price_ghost_elem, 10);
        config().setUInt(cfgkey::ghost_element_unlocks_count, 4);
        // This value lies above the signed 32-bit limit of 2147483647, so the later comparison
        // would also notice a narrowed ghost time.
        game().setGhostTime("Fire", 4000000000);
    }
    Config& config() { return *env.application().getConfig(); }
    Game& game() { return *env.application().getGameFlow()->getCurrentGame(); }

    ScreensEnvironment env;
    hinttest::RecordedBoxes boxes;
    // Declared after boxes because its callback uses them: members are built in this order and
    // destroyed in reverse, so the recorder outlives the callback.
    MessageBoxServices boxServices{[this](DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                          const std::string& first, const std::string& second) {
        return boxes.show(delegate, tag, text, first, second);
    }};
};

} // namespace

TEST(GhostOfferPrice, StepsByPurchasesAndSaturatesInSixtyFourBits)
{
    // The index is the number of purchases so far. The multiplier runs 1, 1, 2, 2, 3, 3, 5, 5, so
    // it rises after every second purchase and skips 4.
    const int64_t expected[] = {10, 10, 20, 20, 30, 30, 50, 50};
    for (uint64_t n = 0; n < 8; ++n)
        EXPECT_EQ(GhostOffer::priceFor(n, 10), expected[n]) << n;
    EXPECT_EQ(GhostOffer::priceFor(6, uint64_t{1} << 40), 5 * (int64_t{1} << 40));
    // Five times 2^62 would wrap to 2^62 in unsigned 64-bit arithmetic, a believable but wrong
    // price; the result must stop at the signed maximum instead.
    EXPECT_EQ(GhostOffer::priceFor(6, uint64_t{1} << 62), std::numeric_limits<int64_t>::max());
    // Here the multiplier is 1, yet the unit price alone exceeds the signed range; a plain cast
    // would turn it into -1.
    EXPECT_EQ(GhostOffer::priceFor(0, std::numeric_limits<uint64_t>::max()), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(GhostOffer::priceFor(2, 0), 0);
}

TEST(GhostOfferText, TranslationsThatDoNotFitShowAsTheyStand)
{
    struct Case {
        const char* format;
        const char* expected;
    };
    // Only the first format takes the name. A second placeholder, another conversion or no
    // placeholder at all leaves the translation unchanged, so "%n" never acts as a conversion.
    const Case cases[] = {
        {"Open %s now?", "Open Steam now?"},
        {"%s %s %n", "%s %s %n"},
        {"%d mana", "%d mana"},
        {"No name here", "No name here"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GhostOffer::offerText(c.format, "Steam"), c.expected) << c.format;
}

// The first box stays open while two later ones for the same element are refused, which shows that
// an answer touches the record of its own tag and no other.
TEST_F(GhostOfferTest, LeftButtonBuysOnceAndEveryAnswerReleasesTheRecord)
{
    GhostOfferOwner owner;
    const uint64_t first = owner.offer.offer(&owner, "Fire");
    ASSERT_NE(first, 0u);
    ASSERT_EQ(boxes.shown.size(), 1u);
    hinttest::RecordedBoxes::Shown& shown = boxes.shown[0];
    EXPECT_EQ(shown.delegate, &owner);
    EXPECT_EQ(shown.tag, first);
    EXPECT_EQ(shown.first, "MESSAGEBOX_YES");
    EXPECT_EQ(shown.second, "MESSAGEBOX_NO");
    // The box carries the price as text, while the record below keeps it as a number.
    EXPECT_EQ(shown.box->getPrice(), "30");
    ASSERT_NE(owner.offer.find(first), nullptr);
    EXPECT_EQ(owner.offer.find(first)->element, "Fire");
    EXPECT_EQ(owner.offer.find(first)->price, 30);

    // "No" and the close button buy nothing; each releases its record.
    for (const char* button : {"right", "close"}) {
        const uint64_t tag = owner.offer.offer(&owner, "Fire");
        ASSERT_NE(tag, 0u);
        JMessageBox& box = *boxes.shown.back().box;
        pressGhostBoxButton(box, button);
        owner.dialogDidClose(&box, tag);
        EXPECT_EQ(owner.offer.find(tag), nullptr) << button;
    }
    EXPECT_EQ(config().getUInt("initgame_params_mana"), 100u);
    EXPECT_EQ(game().findElement("Fire")->getGhostTime(), 4000000000);

    // "Yes" buys at the offered price, once.
    pressGhostBoxButton(*shown.box, "left");
    // The purchase takes 100 - 30 = 70 mana, raises the unlock count from 4 to 5 and clears the
    // ghost time.
    owner.dialogDidClose(shown.box.get(), first);
    EXPECT_EQ(owner.offer.find(first), nullptr);
    EXPECT_EQ(config().getUInt("initgame_params_mana"), 70u);
    EXPECT_EQ(config().getUInt(cfgkey::ghost_element_unlocks_count), 5u);
    EXPECT_EQ(game().findElement("Fire")->getGhostTime(), 0);
    // A repeated close finds no record under the tag. A second charge would show as 40, because
    // the multiplier is still 3 at five purchases.
    owner.dialogDidClose(shown.box.get(), first);
    EXPECT_EQ(config().getUInt("initgame_params_mana"), 70u);
    EXPECT_EQ(owner.offer.pendingCount(), 0u);
}

TEST_F(GhostOfferTest, TagsAreFreshAndBoxesDestroyedWhileQueuedReleaseTheirRecords)
{
    GhostOfferOwner owner;
    const uint64_t a = owner.offer.offer(&owner, "Steam");
    const uint64_t b = owner.offer.offer(&owner, "Fire");
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(owner.offer.pendingCount(), 2u);
    // A tag this offer did not give changes nothing.
    EXPECT_FALSE(owner.offer.dialogDidClose(nullptr, a + b + 1));
    // A null dialog stands for a box that went away unanswered: the record is released and the
    // call returns true, but no mana is spent.
    EXPECT_TRUE(owner.offer.dialogDidClose(nullptr, a));
    EXPECT_EQ(owner.offer.pendingCount(), 1u);
    EXPECT_EQ(config().getUInt("initgame_params_mana"), 100u);

    // A name without an element record shows no box.
    EXPECT_EQ(owner.offer.offer(&owner, "Nothing"), 0u);
    EXPECT_EQ(boxes.shown.size(), 2u);
    // Nor does an offer when no box can be shown; no record stays behind.
    boxServices.setShower(nullptr);
    EXPECT_EQ(owner.offer.offer(&owner, "Steam"), 0u);
    // The record left is the one for b; the two refused offers added none and did not disturb it.
    EXPECT_EQ(owner.offer.pendingCount(), 1u);
}

TEST_F(GhostOfferTest, TheTextIsTheTranslationWithTheLocalisedName)
{
    hinttest::RecordingServices translating;
    // Sharing the fixture's recorder lets boxes.shown list the boxes shown through these services
    // too.
    translating.boxes = &boxes;
    translating.texts = {{"MESSAGEBOX_GHOST_ELEMENT_BUY", "%s %s %n"}, {"Steam", "Hot steam"}};
    GhostOfferOwner owner;
    ASSERT_NE(owner.offer.offer(&owner, "Steam"), 0u);
    EXPECT_EQ(boxes.shown.back().text, "%s %s %n");
    // The translation is looked up again for each offer, so the next box uses the new format,
    // filled with "Hot steam" rather than the key "Steam".
    translating.texts["MESSAGEBOX_GHOST_ELEMENT_BUY"] = "Open %s?";
    ASSERT_NE(owner.offer.offer(&owner, "Steam"), 0u);
    EXPECT_EQ(boxes.shown.back().text, "Open Hot steam?");
}
