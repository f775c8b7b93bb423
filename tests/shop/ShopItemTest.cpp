// Shop items: prices and discounts, the buttons by trade mode, the boxes and
// what confirming them does, the light items' descriptions and their question
// before a weaker light.
#include "shop/ShopTestSupport.h"

#include "core/ConfigKeys.h"
#include "core/MessageQueue.h"
#include "shop/SPentagramItem.h"
#include "shop/ShopItem.h"
#include "shop/ShopToolbarButton.h"
#include "ui/PriceTag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using shoptest::ShopTest;

// An item of the good with every child the item looks for.
std::string itemXml(const std::string& tag, const std::string& attributes)
{
    // The tag is a parameter because ShopItem and SPentagramItem take the same children. All four
    // mode buttons are there at once, so a test can tell the mode from which of them is shown.
    return "<" + tag + " name=\"item\" " + attributes +
           ">"
           "<Button name=\"buy\" width=\"10\" height=\"10\"/><Button name=\"sell\" width=\"10\" height=\"10\"/>"
           "<Button name=\"timer\" width=\"10\" height=\"10\"/><Button name=\"disabled\" width=\"10\" height=\"10\"/>"
           "<Button name=\"icon\" width=\"10\" height=\"10\"/><Image name=\"glow\"/><Image name=\"anim_icon\"/>"
           "<Text name=\"title\"/><Text name=\"description\"/><Text name=\"qty\"/><Text name=\"price\"/>"
           "<Widget name=\"discount\"><Text name=\"d_price\"/><Text name=\"d_old_price\"/></Widget>"
           "</" + tag + ">";
}

// Builds shop items over goods that have no prices of their own: each item names a configuration
// key in its "price" attribute, and SetUp() fills the common ones.
class ShopItemTest : public ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        // hint1 has a title for the texts of boxes and labels; the other goods need no more than a
        // name.
        std::string elements = "<Commodity name=\"hint1\" title=\"SHOP_TITLE_HINT1\"/>";
        for (const char* name : {"mana", "hint2", "hint3", "dotted", "gray", "light1", "light2", "light3"})
            elements += std::string("<Commodity name=\"") + name + "\"/>";
        loadGoods(elements);
        emptyPurse();
        config().setUInt("price_hint1", 150);
        config().setUInt("price_gray", 350);
        config().setUInt("price_light", 200);
    }
    // The item has appeared when this returns, so configuration, mana and queued messages that it
    // should find have to be set up before the call.
    std::unique_ptr<ShopItem> item(const std::string& attributes)
    {
        auto widget = load<ShopItem>(itemXml("ShopItem", attributes));
        widget->willAppear();
        return widget;
    }
    // The further attributes are appended right behind a closing quote, so they must begin with a
    // space.
    std::unique_ptr<SPentagramItem> lightItem(const std::string& good, const std::string& more = std::string())
    {
        auto widget = load<SPentagramItem>(
            itemXml("SPentagramItem", "commodity=\"" + good + "\" price=\"price_light\" buy_message=\"BUY_HINT1\"" + more));
        widget->willAppear();
        return widget;
    }
    // The buttons shown, in the order buy, sell, timer, disabled.
    static std::string buttons(Widget& widget)
    {
        // Gives one text such as "buy" or "sell timer", so a single comparison also catches a
        // button that should have been hidden.
        std::string out;
        for (const char* name : {"buy", "sell", "timer", "disabled"})
            if (shown(widget, name))
                out += std::string(out.empty() ? "" : " ") + name;
        return out;
    }
    // Stores the end of the frame as a moment, now plus the seconds left. Any name other than
    // "gray" goes to the second key. An item already on screen takes the change in at its next
    // update.
    void holdFrame(const std::string& good, int64_t secondsLeft)
    {
        config().setUInt(good == "gray" ? "initgame_params_final_buy" : "initgame_params_nonpaired_buy",
                         static_cast<uint64_t>(kNow + secondsLeft));
    }
};

// Checks the sums behind the items without any widget: percentage discounts, the cost for a trade
// factor and the curve of the blinking.
TEST_F(ShopItemTest, PriceArithmetic)
{
    // The discount is a percentage, and a negative one lowers the price. The old price is the one
    // to strike through, and 0 means there is none.
    struct Case {
        uint64_t base;
        int64_t discount;
        uint64_t price;
        uint64_t old;
    };
    // 40 at -25 gives 30. A discount beyond -100 stops at 0 instead of wrapping around, and a
    // positive one is ignored instead of raising the price.
    const Case cases[] = {
        {40, -25, 30, 40},
        {40, 20, 40, 0},
        {40, -150, 0, 40},
        {40, 0, 40, 0},
        // Amounts beyond single precision stay whole.
        {16777217, -50, 8388608, 16777217},
        {UINT64_MAX, -100, 0, UINT64_MAX},
    };
    for (const Case& c : cases) {
        // Starts with a value no row expects, so a call that left it unwritten in the rows without
        // a discount would be noticed.
        uint64_t old = 99;
        EXPECT_EQ(discountedPrice(c.base, c.discount, old), c.price) << c.base << " " << c.discount;
        EXPECT_EQ(old, c.old) << c.base << " " << c.discount;
    }
    // Fractions are cut off, not rounded: 350 × 0.25 = 87.5 costs 87.
    EXPECT_EQ(tradeCost(350, 0.25), 87u);
    EXPECT_EQ(tradeCost(100, 0.5), 50u);
    // Results that do not fit the unsigned type are brought to its ends: a negative cost becomes 0
    // and one too large the maximum. Not-a-number costs nothing.
    EXPECT_EQ(tradeCost(100, -1.0), 0u);
    EXPECT_EQ(tradeCost(UINT64_MAX, 2.0), UINT64_MAX);
    EXPECT_EQ(tradeCost(100, std::nan("")), 0u);
    // The curve is at its top at 0.1 and back near 0 at 0.2.
    EXPECT_FLOAT_EQ(shopBlinkEase(0.1f), 1.0f);
    EXPECT_NEAR(shopBlinkEase(0.2f), 0.0f, 1e-5f);
}

// An item on discount swaps its plain price for the "discount" group and sends "e_shop_discount"
// again at each update. Discounts are a JSON object by good, so one for hint2 leaves hint1 alone.
TEST_F(ShopItemTest, DiscountsShowAndAreSentEveryUpdate)
{
    config().setUInt("price_forty", 40);
    mana().add(500, false);
    struct Case {
        const char* discounts;
        bool discounted;
        const char* price;
        const char* oldPrice;
    };
    const Case cases[] = {
        {R"({"hint1":-25})", true, "30", "40"},
        {R"({"hint1":20})", false, "40", ""},
        {R"({"hint1":-150})", true, "0", "40"},
        {R"({"hint2":-50})", false, "40", ""},
        {"", false, "40", ""},
    };
    for (const Case& c : cases) {
        // Set before the item is made, because the discount is read when the item appears.
        config().setString(cfgkey::price_shop_discounts, c.discounts);
        auto widget = item("commodity=\"hint1\" price=\"price_forty\"");
        // Throws away what the appearance sent, so the events counted below come from the two
        // updates: one each.
        shopEvents.take();
        widget->update(JTime::fromMilliseconds(20));
        widget->update(JTime::fromMilliseconds(20));
        EXPECT_EQ(shown(*widget, "discount"), c.discounted) << c.discounts;
        EXPECT_EQ(shown(*widget, "price"), !c.discounted) << c.discounts;
        if (c.discounted) {
            EXPECT_EQ(text(*widget, "d_price"), c.price) << c.discounts;
            EXPECT_EQ(text(*widget, "d_old_price"), c.oldPrice) << c.discounts;
            EXPECT_EQ(shopEvents.named("e_shop_discount"),
                      (std::vector<std::string>{"e_shop_discount hint1", "e_shop_discount hint1"}));
        } else {
            EXPECT_EQ(text(*widget, "price"), c.price) << c.discounts;
            EXPECT_TRUE(shopEvents.named("e_shop_discount").empty()) << c.discounts;
        }
    }
    // A good on sale shows the plain price, discount or not, and announces nothing.
    config().setString(cfgkey::price_shop_discounts, R"({"gray":-50})");
    // With half a day left the sale pays a quarter. The discount still enters the sum: 350 at -50
    // is 175, and 175 × 0.25 = 43.75 shows as 43.
    holdFrame("gray", 43200);
    auto gray = item("commodity=\"gray\" price=\"price_gray\"");
    shopEvents.take();
    gray->update(JTime::fromMilliseconds(20));
    EXPECT_FALSE(shown(*gray, "discount"));
    EXPECT_EQ(text(*gray, "price"), "43");
    EXPECT_TRUE(shopEvents.named("e_shop_discount").empty());
}

// The same widget is hidden and shown again. Price and discount must come from the configuration
// as it is then: 60 at -50 gives 30, with 60 as the old price.
TEST_F(ShopItemTest, PriceKeyAndDiscountAreReadAgainAtEachShowing)
{
    config().setUInt("price_forty", 40);
    mana().add(500, false);
    auto widget = item("commodity=\"hint1\" price=\"price_forty\"");
    EXPECT_EQ(text(*widget, "price"), "40");
    widget->willDisappear();
    widget->didDisappear();
    config().setUInt("price_forty", 60);
    config().setString(cfgkey::price_shop_discounts, R"({"hint1":-50})");
    widget->willAppear();
    EXPECT_EQ(widget->getPrice(), 30u);
    EXPECT_EQ(widget->getOldPrice(), 60u);
    EXPECT_EQ(text(*widget, "d_price"), "30");
}

// Compares the quantity an item works with and the label made from it. The label is a "+" and the
// number, and it stays empty when the quantity is 0.
TEST_F(ShopItemTest, QuantitiesFromPacksQtyAndTheGood)
{
    struct Case {
        const char* attributes;
        int64_t quantity;
        const char* label;
    };
    const Case cases[] = {
        {"commodity=\"hint1\" qty=\"3\"", 3, "+3"},
        // The good's own amount (0 for hint1 in the fixture goods) is the default.
        {"commodity=\"hint1\"", 0, ""},
        // Not positive: the good's unit quantity is sold.
        {"commodity=\"hint1\" qty=\"-3\"", 0, ""},
    };
    for (const Case& c : cases) {
        auto widget = item(c.attributes);
        EXPECT_EQ(widget->getQuantity(), c.quantity) << c.attributes;
        EXPECT_EQ(text(*widget, "qty"), c.label) << c.attributes;
    }
    // A negative quantity buys the unit, never wraps.
    mana().add(500, false);
    // The attribute is negative, yet the purchase must add a single hint. Taken as an unsigned
    // amount, -3 would be a huge number.
    auto negative = item("commodity=\"hint1\" qty=\"-3\" price=\"price_hint1\" buy_message=\"BUY_HINT1\"");
    click(*negative, "buy");
    answer("left");
    EXPECT_EQ(good("hint1").getAmount(), 1u);
}

// Follows a purchase from the click to its last effect: click event, box, mana, good, the events
// in order, sound and the toolbar's price tag.
TEST_F(ShopItemTest, BuyingAHint)
{
    mana().add(500, false);
    auto widget = item("commodity=\"hint1\" qty=\"3\" price=\"price_hint1\" buy_message=\"BUY_HINT1\"");
    // Two tags share a name at different depths. The toolbar serves its direct child, and the
    // lookups below pass false to search that level alone.
    auto toolbar = load<ShopToolbarButton>("<ShopToolbarButton name=\"shop\"><PriceTag name=\"price_tag\"/>"
                                           "<Widget name=\"deeper\"><PriceTag name=\"price_tag\"/></Widget>"
                                           "</ShopToolbarButton>");
    toolbar->willAppear();
    EXPECT_EQ(toolbar->findChildAs<PriceTag>("price_tag", false)->getText(), "500");
    EXPECT_EQ(buttons(*widget), "buy");
    // Clears the events sent while the item appeared, so that the click event is the first one
    // taken.
    shopEvents.take();
    click(*widget, "buy");
    EXPECT_EQ(shopEvents.take(), (std::vector<std::string>{"event_shop_item_click hint1"}));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Buy Hint?");
    EXPECT_EQ(lastBox().left, "MESSAGEBOX_YES");
    EXPECT_EQ(lastBox().tag, ShopItem::kBoxTag);
    EXPECT_EQ(lastBox().box->getPrice(), "150");
    answer("left");
    // The price is for the whole pack, not for a piece: 500 - 150 = 350 for three hints.
    EXPECT_EQ(mana().getFree(), 350u);
    // Hints bought here are booked as paid, under the "_buy" key.
    EXPECT_EQ(config().getUInt("initgame_params_hint1_buy"), 3u);
    // The order is part of what is checked: the purchase itself, then the statistic with the mana
    // split into free and paid, then the animation.
    EXPECT_EQ(shopEvents.take(),
              (std::vector<std::string>{"event_shop_item_buy object",
                                        "event_shop_item_buy_statistic hint1&free_mana=150&paid_mana=0&unlimited_mana=0",
                                        "event_shop_item_anim item"}));
    EXPECT_EQ(sounds().back(), "sound hint_buy");
    // The toolbar's tag followed at once; the one nested deeper is not its tag.
    EXPECT_EQ(toolbar->findChildAs<PriceTag>("price_tag", false)->getText(), "350");
    EXPECT_EQ(toolbar->findChild("deeper", false)->findChildAs<PriceTag>("price_tag", false)->getText(), "");
    // Free mana goes first, then paid.
    mana().consume(mana().getAmount());
    mana().add(20, false);
    mana().add(100, true);
    auto cheap = item("commodity=\"hint1\" price=\"price_thirty\" buy_message=\"BUY_HINT1\"");
    config().setUInt("price_thirty", 30);
    // The item was made before its price key had a value. Appearing again makes it read the 30
    // just stored.
    cheap->willAppear();
    click(*cheap, "buy");
    // The 30 are taken as all 20 free mana and 10 of the paid, which leaves 90 paid. The statistic
    // has to name the same two parts.
    answer("left");
    EXPECT_EQ(shopEvents.named("event_shop_item_buy_statistic"),
              (std::vector<std::string>{"event_shop_item_buy_statistic hint1&free_mana=20&paid_mana=10&unlimited_mana=0"}));
    EXPECT_EQ(mana().getPaid(), 90u);
    toolbar->didDisappear();
}

// Runs through what decides a purchase besides the price: a factor from the good's state, a
// balance that is too small, and unlimited mana, which lifts the need for any balance.
TEST_F(ShopItemTest, FactorsShortMoneyAndUnlimitedMana)
{
    // Light 2 at power 50: factor 0.5 of 100 costs 50.
    config().setUInt(cfgkey::initgame_params_light_type, 2);
    config().setUInt(cfgkey::initgame_params_light_power, 50);
    config().setUInt("price_hundred", 100);
    mana().add(70, false);
    auto widget = item("commodity=\"light2\" price=\"price_hundred\" buy_message=\"BUY_HINT1\"");
    EXPECT_EQ(buttons(*widget), "buy");
    EXPECT_EQ(text(*widget, "price"), "50");
    click(*widget, "buy");
    answer("left");
    // 70 - 50 = 20, so the reduced price is charged as well as shown, and the light is full again
    // afterwards.
    EXPECT_EQ(mana().getAmount(), 20u);
    EXPECT_EQ(config().getUInt(cfgkey::initgame_params_light_power), 100u);

    // Short of mana: the disabled button, whose box offers the bank.
    device->inApp = true;
    // The 20 mana left do not cover 150, so the item comes up with the disabled button.
    auto hint = item("commodity=\"hint1\" price=\"price_hint1\" buy_message=\"BUY_HINT1\"");
    EXPECT_EQ(buttons(*hint), "disabled");
    click(*hint, "disabled");
    EXPECT_EQ(lastBox().text, "SHOP_NO_MANA");
    EXPECT_EQ(lastBox().left, "MESSAGEBOX_MORE");
    answer("left");
    EXPECT_EQ(commands.take(), (std::vector<std::string>{"show_bank crossfade"}));
    // Without a store a single cancel button, which does nothing.
    device->inApp = false;
    // The box is put together at the click, so the changed device setting counts at once without
    // an update of the item.
    click(*hint, "disabled");
    EXPECT_EQ(lastBox().left, "MESSAGEBOX_CANCEL");
    EXPECT_EQ(lastBox().right, "");
    answer("left");
    EXPECT_TRUE(commands.take().empty());

    // Unlimited mana: "buy" whatever the balance, and the mana stays.
    config().setBool(cfgkey::mana_unlimited_purchased, true);
    // The button changes at an update, not when the setting is stored; the click on "buy" needs it
    // shown first.
    hint->update(JTime::fromMilliseconds(20));
    EXPECT_EQ(buttons(*hint), "buy");
    click(*hint, "buy");
    answer("left");
    // The balance of 20 is below the price of 150 and stays as it is, and the statistic reports no
    // free and no paid mana.
    EXPECT_EQ(mana().getAmount(), 20u);
    EXPECT_EQ(good("hint1").getAmount(), 1u);
    EXPECT_EQ(shopEvents.named("event_shop_item_buy_statistic").back(),
              "event_shop_item_buy_statistic hint1&free_mana=0&paid_mana=0&unlimited_mana=1");
}

// A box keeps the meaning it had when it was opened. If the good or the mana has changed by the
// time it is answered, the answer must not turn into another kind of trade.
TEST_F(ShopItemTest, SellingAFrameAndLateAnswers)
{
    // Exactly the price of gray, so the purchase has to go through with nothing to spare and
    // leaves 0.
    mana().add(350, false);
    auto gray = item("commodity=\"gray\" price=\"price_gray\" buy_message=\"BUY_HINT1\" sell_message=\"SELL\"");
    click(*gray, "buy");
    answer("left");
    EXPECT_EQ(mana().getAmount(), 0u);
    // The frame is held since the purchase, and this update brings the item from buying to selling
    // and lights its glow.
    gray->update(JTime::fromMilliseconds(20));
    EXPECT_EQ(buttons(*gray), "sell");
    EXPECT_TRUE(shown(*gray, "glow"));

    // At 12 hours left the sale pays a quarter of the price.
    holdFrame("gray", 43200);
    gray->update(JTime::fromMilliseconds(20));
    shopEvents.take();
    click(*gray, "sell");
    // The sale box carries another tag than the buy box, and the tag tells the answers apart.
    EXPECT_EQ(lastBox().tag, ShopItem::kPlainTag);
    EXPECT_EQ(lastBox().box->getPrice(), "87");
    answer("left");
    EXPECT_EQ(mana().getFree(), 87u);
    // Selling ends the frame as a whole: both the free and the paid key go to 0.
    EXPECT_EQ(config().getUInt("initgame_params_final"), 0u);
    EXPECT_EQ(config().getUInt("initgame_params_final_buy"), 0u);
    EXPECT_EQ(shopEvents.take(), (std::vector<std::string>{"event_shop_item_sold object", "event_shop_item_anim item"}));

    // A sale box answered after the frame ran out buys nothing.
    config().setUInt("initgame_params_final_buy", static_cast<uint64_t>(kNow + 100));
    gray->update(JTime::fromMilliseconds(20));
    click(*gray, "sell");
    config().setUInt("initgame_params_final_buy", 0);
    answer("left");
    // Still the 87 of the first sale: nothing was paid out for a frame no longer held, and nothing
    // was bought in its place.
    EXPECT_EQ(mana().getFree(), 87u);
    EXPECT_EQ(good("gray").getAmount(), 0u);

    // "More mana" answered once mana arrived goes to the bank, never buys.
    device->inApp = true;
    gray->update(JTime::fromMilliseconds(20));
    click(*gray, "disabled");
    // 87 + 1000 = 1087 now covers the 350, but the open box offered the bank, so that is where the
    // answer leads.
    mana().add(1000, false);
    answer("left");
    EXPECT_EQ(good("gray").getAmount(), 0u);
    EXPECT_EQ(mana().getFree(), 1087u);
    EXPECT_EQ(commands.take(), (std::vector<std::string>{"show_bank crossfade"}));

    // A buy box answered after the good changed to sale sells nothing.
    click(*gray, "buy");
    // gray is held by the time the buy box is answered. Carrying out the present trade would sell
    // a frame the player agreed to buy.
    holdFrame("gray", 43200);
    answer("left");
    EXPECT_EQ(mana().getFree(), 1087u);
    // A box of another delegate, or one the item never showed, does nothing.
    JMessageBox stray("mb/box.xml");
    gray->dialogDidClose(&stray, ShopItem::kBoxTag);
    gray->dialogDidClose(nullptr, ShopItem::kBoxTag);
    EXPECT_EQ(mana().getFree(), 1087u);
}

// Selling light 3 does not leave the player without a light: the type falls back to 1 at full
// power. At power 100 the sale pays half, 500 of 1000.
TEST_F(ShopItemTest, SellingTheThirdLightGivesTheFirstFull)
{
    config().setUInt(cfgkey::initgame_params_light_type, 3);
    config().setUInt(cfgkey::initgame_params_light_power, 100);
    config().setUInt("price_light3", 1000);
    auto widget = item("commodity=\"light3\" price=\"price_light3\" sell_message=\"SELL\"");
    EXPECT_EQ(buttons(*widget), "sell");
    click(*widget, "sell");
    answer("left");
    EXPECT_EQ(config().getUInt(cfgkey::initgame_params_light_type), 1u);
    EXPECT_EQ(config().getUInt(cfgkey::initgame_params_light_power), 100u);
    EXPECT_EQ(mana().getFree(), 500u);
}

TEST_F(ShopItemTest, QueuedInfoRequestOpensTheBoxOnce)
{
    mana().add(500, false);
    // Queued before the item exists, since the item looks for its message when it appears.
    app.getMessageQueue().addMessage("shop_item_hint1", R"({"cmd":"show_icon"})");
    auto widget = item("commodity=\"hint1\" price=\"price_hint1\" longdesc=\"LONG\"");
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "LONG");
    EXPECT_EQ(lastBox().left, "SHOP_SCR_BUY");
    EXPECT_EQ(lastBox().right, "DISMISS");
    // The first appearance took the message out of the queue, so showing the item again must not
    // open the box a second time.
    widget->willAppear();
    EXPECT_EQ(services.boxes.size(), 1u);
    // Another command is taken without effect.
    app.getMessageQueue().addMessage("shop_item_hint1", R"({"cmd":"other"})");
    widget->willAppear();
    EXPECT_EQ(services.boxes.size(), 1u);
    // A command the item does not know is removed too; otherwise it would wait in the queue
    // through later appearances.
    EXPECT_FALSE(app.getMessageQueue().hasMessage("shop_item_hint1"));
    // The info box's buy button buys.
    click(*widget, "icon");
    answer("left");
    EXPECT_EQ(good("hint1").getAmount(), 1u);
}

// An item must get through its calls without a good and without children. Where no value is
// compared, the test is that the call returns.
TEST_F(ShopItemTest, MissingGoodsAndChildren)
{
    mana().add(500, false);
    auto nothing = item("commodity=\"nothing\" price=\"price_hint1\" buy_message=\"BUY_HINT1\"");
    EXPECT_EQ(nothing->findChildAs<JButton>("buy", true)->getDelegate(), nullptr);
    // The button has no delegate, so a click would not arrive. The handler is called directly to
    // check that it copes without a good.
    nothing->buttonClicked(nothing->findChildAs<JButton>("buy", true));
    nothing->update(JTime::fromMilliseconds(20));
    EXPECT_TRUE(services.boxes.empty());
    auto bare = load<ShopItem>("<ShopItem commodity=\"hint1\" price=\"price_hint1\"/>");
    bare->willAppear();
    bare->update(JTime::fromMilliseconds(20));
    // None of the images the effect could use are in this layout.
    bare->playBuyEffect();
}

// Buying a weaker light than the one in force takes two boxes: a question first, then the usual
// buy box. The second one opens in the update after the "yes", not inside the answer.
TEST_F(ShopItemTest, WeakerLightsAskFirst)
{
    mana().add(1000, false);
    config().setUInt(cfgkey::initgame_params_light_type, 2);
    // Light 2 counts as the better one even with no power left, so the question still comes.
    config().setUInt(cfgkey::initgame_params_light_power, 0);
    auto light1 = lightItem("light1");
    shopEvents.take();
    click(*light1, "buy");
    EXPECT_EQ(lastBox().text, "SHOP_CONFIRM_PURCHASE_WORST_PENTAGRAM");
    EXPECT_EQ(lastBox().tag, SPentagramItem::kWeakerTag);
    // The question shows no price, as nothing is bought by answering it.
    EXPECT_EQ(lastBox().box->getPrice(), "");
    // No: the flow ends.
    answer("right");
    // A "no" must not leave a wish behind that a later update would carry out, so an update is run
    // before the boxes are counted.
    light1->update(JTime::fromMilliseconds(20));
    EXPECT_EQ(services.boxes.size(), 1u);
    // Yes: the buy box in the next update, without a second click event.
    click(*light1, "buy");
    answer("left");
    // Two boxes are the two questions asked so far. The buy box is missing until the next update.
    EXPECT_EQ(services.boxes.size(), 2u);
    light1->update(JTime::fromMilliseconds(20));
    ASSERT_EQ(services.boxes.size(), 3u);
    EXPECT_EQ(lastBox().left, "MESSAGEBOX_YES");
    EXPECT_EQ(lastBox().box->getPrice(), "200");
    EXPECT_TRUE(shopEvents.named("event_shop_item_click").empty());
    answer("left");
    EXPECT_EQ(config().getUInt(cfgkey::initgame_params_light_type), 1u);
    // One purchase at 200 from 1000, although two boxes had to be confirmed.
    EXPECT_EQ(mana().getAmount(), 800u);

    // Light 1 in force: light 2's box at once.
    auto light2 = lightItem("light2");
    click(*light2, "buy");
    EXPECT_EQ(lastBox().text, "BUY_HINT1");
}

// The description text has a place for the number of elements, which the item fills in by the
// light and the configuration.
TEST_F(ShopItemTest, LightDescriptions)
{
    struct Case {
        const char* good;
        const char* key;
        uint64_t value;
        const char* text;
    };
    // The last row sets its key to 0, and light 2 goes from 20 to 100 elements. The setting is not
    // undone, so a row added after it would run with it as well.
    const Case cases[] = {
        {"light1", nullptr, 0, "10 elements"},
        {"light2", nullptr, 0, "20 elements"},
        {"light3", nullptr, 0, "100 elements"},
        {"light2", "lightpower_inc_by_advanced_new", 0, "100 elements"},
    };
    for (const Case& c : cases) {
        if (c.key != nullptr)
            config().setUInt(c.key, c.value);
        auto widget = lightItem(c.good, " desc=\"LIGHT_DESC\"");
        EXPECT_EQ(text(*widget, "description"), c.text) << c.good;
    }
    // A key without "%s" shows unchanged.
    auto plain = lightItem("light1", " desc=\"SHOP_TITLE_HINT1\"");
    EXPECT_EQ(text(*plain, "description"), "Hint");
}

} // namespace
