// The shop screen: the mana counter, the discount announcement, store
// purchases, the icon flights into the status bar and the extra offer.
#include "shop/ShopTestSupport.h"

#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "shop/AdditionalControll.h"
#include "shop/LayoutShop.h"
#include "shop/SPentagramItem.h"
#include "shop/ShopItem.h"
#include "ui/JImage.h"
#include "ui/PriceTag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shoptest::ShopTest;

// The name doubles as the commodity, while price is the config key that holds the amount, not the
// amount itself. The icon frame of 10, 20, 40, 40 is the rest position that expectRested compares
// with, so the two must change together.
std::string itemXml(const std::string& tag, const std::string& name, const std::string& price)
{
    return "<" + tag + " name=\"" + name + "\" commodity=\"" + name + "\" price=\"" + price +
           "\" buy_message=\"BUY\" x=\"0\" y=\"0\" width=\"200\" height=\"60\">"
           "<Button name=\"buy\" width=\"10\" height=\"10\"/><Button name=\"disabled\" width=\"10\" height=\"10\"/>"
           "<Image name=\"anim_icon\" x=\"10\" y=\"20\" width=\"40\" height=\"40\"/>"
           "<Text name=\"price\"/><Widget name=\"discount\"><Text name=\"d_price\"/></Widget>"
           "</" + tag + ">";
}

// The light display is centred at 140, 30 inside the bar, while its button is centred at 120, 20.
// The difference lets a test tell which of the two the wah is placed on. The bar is also what
// gives flights their target; layouts without it have none.
const char* const kStatusBar = "<Widget name=\"status_bar\" x=\"0\" y=\"400\" width=\"320\" height=\"60\">"
                               "<Widget name=\"lights\" x=\"100\" y=\"0\" width=\"80\" height=\"60\">"
                               "<Widget name=\"pentagram_btn\" x=\"10\" y=\"10\" width=\"20\" height=\"20\"/></Widget>"
                               "<Widget name=\"gray\" x=\"200\" y=\"10\" width=\"20\" height=\"20\"/>"
                               "<Widget name=\"wah\" x=\"0\" y=\"0\" width=\"30\" height=\"30\"/></Widget>";

// Builds a small shop from item snippets and plays it in 20 ms frames. A test picks the items,
// buys through the confirmation box and then reads the recorded events, the number of flights and
// the icon frames.
class LayoutShopTest : public ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        loadAllGoods();
        // The purse is emptied first, so the 5000 added at the end is the exact balance the
        // counter test expects. It also covers the costliest test, which spends 300 + 350 + 300 =
        // 950.
        emptyPurse();
        config().setUInt("price_hint1", 150);
        config().setUInt("price_light2", 300);
        config().setUInt("price_gray", 350);
        config().setUInt(cfgkey::initgame_params_light_type, 1);
        // Light type 1 with no power leaves room for the light item to be bought. Tests that buy
        // it a second time put the power back to 0 first.
        config().setUInt(cfgkey::initgame_params_light_power, 0);
        mana().add(5000, false);
    }
    // The layout comes back already on show, so the caller owes it a didDisappear, except where
    // destroying it while shown is the point of the test.
    std::unique_ptr<LayoutShop> shop(const std::string& children)
    {
        auto layout = load<LayoutShop>("<Layout name=\"Shop\" width=\"320\" height=\"480\">"
                                       "<Text name=\"mana_amount_label\" x=\"20\" y=\"10\" width=\"100\" height=\"20\"/>"
                                       "<PriceTag name=\"mana_amount_tag\" x=\"0\" y=\"12\" width=\"60\" height=\"20\"/>" +
                                       children + "</Layout>");
        layout->willAppear();
        return layout;
    }
    void frame(Widget& layout) { layout.update(JTime::fromMilliseconds(20)); }
    // Presses the buy button and accepts the box that follows. The ASSERT needs a void method and
    // ends only this helper, so after a wrong item name the test itself carries on.
    void buy(Widget& layout, const std::string& item)
    {
        Widget* widget = layout.findChild(item, true);
        ASSERT_NE(widget, nullptr);
        click(*widget, "buy");
        answer("left");
    }
    // Both lookups are used unchecked, so the item and its icon must be in the layout.
    static JImage& icon(Widget& layout, const std::string& item)
    {
        return *layout.findChild(item, true)->findChildAs<JImage>("anim_icon", true);
    }
    // A flight moves, scales and fades the icon itself, so it has to be put back exactly.
    // Otherwise the next purchase would start from a displaced or faded icon.
    static void expectRested(JImage& icon)
    {
        EXPECT_EQ(icon.getFrame().x, 10.0f);
        EXPECT_EQ(icon.getFrame().y, 20.0f);
        EXPECT_EQ(icon.getFrame().width, 40.0f);
        EXPECT_EQ(icon.getFrame().height, 40.0f);
        EXPECT_EQ(icon.getScaleX(), 1.0f);
        EXPECT_EQ(icon.getAlpha(), 1.0f);
    }
};

TEST_F(LayoutShopTest, ManaCounterFollowsEachFrameAfterTheLabel)
{
    auto layout = shop("");
    frame(*layout);
    auto* tag = layout->findChildAs<PriceTag>("mana_amount_tag", true);
    auto* label = layout->findChildAs<Label>("mana_amount_label", true);
    EXPECT_EQ(tag->getText(), "5000");
    layout->arrangeChildren();
    // The text is centred in the label, whose middle is 20 + 100 / 2 = 70. Half the text width
    // leads to its right edge, and 5 more is the gap before the tag. Only x is computed; y keeps
    // the 12 from the layout.
    EXPECT_FLOAT_EQ(tag->getFrame().x, 20.0f + 50.0f + label->getTextBounds().width / 2.0f + 5.0f);
    EXPECT_FLOAT_EQ(tag->getFrame().y, 12.0f);
    mana().consume(1000);
    // The counter changes with the next frame, not inside consume, so a frame has to pass before
    // the text is read.
    frame(*layout);
    EXPECT_EQ(tag->getText(), "4000");
    layout->didDisappear();
}

TEST_F(LayoutShopTest, DiscountsAreAnnouncedOncePerSet)
{
    config().setString(cfgkey::price_shop_discounts, R"({"hint1":-10,"gray":-20})");
    auto layout = shop(itemXml("ShopItem", "hint1", "price_hint1") + itemXml("ShopItem", "gray", "price_gray"));
    frame(*layout);
    // The second frame shows that the announcement is not repeated while the shop stays open.
    frame(*layout);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "SHOP_DISCOUNTS_ANNOUNCE_MSG");
    EXPECT_EQ(lastBox().left, "DISMISS");
    // A later visit with the same discounts: none.
    layout->willDisappear();
    layout->didDisappear();
    layout->willAppear();
    frame(*layout);
    EXPECT_EQ(services.boxes.size(), 1u);
    // Emptied, then filled again: announced again.
    layout->didDisappear();
    config().setString(cfgkey::price_shop_discounts, "");
    layout->willAppear();
    // The shop has to be visited while the set is empty, because that visit is what forgets the
    // earlier announcement. It opens no box itself, as the total of 2 below confirms.
    frame(*layout);
    layout->didDisappear();
    config().setString(cfgkey::price_shop_discounts, R"({"hint1":-30})");
    layout->willAppear();
    frame(*layout);
    EXPECT_EQ(services.boxes.size(), 2u);
    layout->didDisappear();
}

TEST_F(LayoutShopTest, StorePurchasesOtherThanTheLightProductAreNoted)
{
    auto layout = shop("");
    struct Case {
        const char* json;
        bool made;
    };
    // The light product leaves the flag alone, another product sets it, and an event without any
    // product data counts as a purchase too.
    const Case cases[] = {{R"({"id":"inapp_pentagram"})", false}, {R"({"id":"mana200"})", true}, {nullptr, true}};
    for (const Case& c : cases) {
        // Cleared for each case, so that a flag set by one event cannot pass for the result of the
        // next.
        config().setBool(cfgkey::inapp_made, false);
        if (c.json != nullptr)
            sendJEvent("event_inapp_buy", EventValue(), c.json);
        else
            sendNamedEvent("event_inapp_buy");
        EXPECT_EQ(config().getBool(cfgkey::inapp_made), c.made) << (c.json != nullptr ? c.json : "none");
    }
    layout->didDisappear();
}

TEST_F(LayoutShopTest, LightFlightEndsWithWahThenPower)
{
    auto layout = shop(itemXml("SPentagramItem", "light2", "price_light2") + kStatusBar);
    frame(*layout);
    // Drops the events of the first frame, so that what is read later belongs to the purchase.
    shopEvents.take();
    buy(*layout, "light2");
    EXPECT_EQ(layout->getFlightCount(), 6u);
    // The wah is centred on the light display.
    Widget* wah = layout->findChild("wah", true);
    // The light display's middle is 140, 30 in the bar, and the wah measures 30 x 30, so its
    // corner lands at 140 - 15 = 125 and 30 - 15 = 15.
    EXPECT_EQ(wah->getFrame().x, 125.0f);
    EXPECT_EQ(wah->getFrame().y, 15.0f);
    std::vector<std::string> order;
    int wahStep = -1;
    int powerStep = -1;
    // Stops at the first power event, or after 80 frames, which is 1.6 seconds. If the event never
    // comes, powerStep stays -1 and the checks below fail instead of the loop running on.
    for (int step = 1; step <= 80 && powerStep < 0; ++step) {
        frame(*layout);
        for (const std::string& line : shopEvents.take()) {
            if (line == "play_wah_anim -" && wahStep < 0)
                wahStep = step;
            if (line == "pentagram_power_changed -")
                powerStep = step;
            // Matching on the prefix also collects events that carry data, so an unexpected
            // variant or a repeat would break the comparison of the whole list.
            if (line.rfind("play_wah_anim", 0) == 0 || line.rfind("pentagram_power_changed", 0) == 0)
                order.push_back(line);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"play_wah_anim -", "pentagram_power_changed -"}));
    // 55 frames of 20 ms are 1.1 seconds, with 2 frames of slack for rounding. The next check has
    // no slack: both events fall in the same frame, and the list above fixes which comes first.
    EXPECT_NEAR(powerStep, 55, 2);
    EXPECT_NEAR(wahStep, powerStep, 0);
    // One more frame lets the flight finish before the icon is compared with its rest position.
    frame(*layout);
    expectRested(icon(*layout, "light2"));
    layout->didDisappear();
}

TEST_F(LayoutShopTest, IconsRestAfterFlightsInARowAndAfterLeavingMidFlight)
{
    auto layout = shop(itemXml("ShopItem", "gray", "price_gray") + itemXml("SPentagramItem", "light2", "price_light2") +
                       kStatusBar);
    frame(*layout);
    buy(*layout, "light2");
    // 200 ms into a flight of about 1.1 seconds, so the gray purchase starts while the light icon
    // is still in the air.
    for (int i = 0; i < 10; ++i)
        frame(*layout);
    // Light 2 is full now; the second flight is the gray frame's.
    buy(*layout, "gray");
    // The bound of 150 frames, 3 seconds, keeps a flight that never ends from hanging the test;
    // the count check after it then fails.
    for (int i = 0; i < 150 && layout->getFlightCount() > 0; ++i)
        frame(*layout);
    EXPECT_EQ(layout->getFlightCount(), 0u);
    expectRested(icon(*layout, "light2"));
    expectRested(icon(*layout, "gray"));

    // Leaving mid-flight: the icon rests and the light display hears once.
    config().setUInt(cfgkey::initgame_params_light_power, 0);
    // The item needs a frame to notice that the power is back to 0 and offer itself for sale
    // again.
    frame(*layout);
    buy(*layout, "light2");
    for (int i = 0; i < 10; ++i)
        frame(*layout);
    shopEvents.take();
    layout->willDisappear();
    layout->didDisappear();
    // The whole record is compared, so leaving must send the power event exactly once and no wah
    // event. Without that event the light display would keep showing the power from before the
    // purchase.
    EXPECT_EQ(shopEvents.take(), (std::vector<std::string>{"pentagram_power_changed -"}));
    EXPECT_EQ(layout->getFlightCount(), 0u);
    expectRested(icon(*layout, "light2"));
}

TEST_F(LayoutShopTest, ItemsWithoutAFlightTellTheLightDisplayAtOnce)
{
    auto layout = shop(itemXml("ShopItem", "hint1", "price_hint1") + kStatusBar);
    frame(*layout);
    shopEvents.take();
    buy(*layout, "hint1");
    // With no flight there is no landing to wait for, so the event is due right after the
    // purchase, without another frame.
    EXPECT_EQ(shopEvents.named("pentagram_power_changed"), (std::vector<std::string>{"pentagram_power_changed -"}));
    EXPECT_EQ(layout->getFlightCount(), 0u);
    layout->didDisappear();
    // Without a status bar the light item has no flight either.
    auto bare = shop(itemXml("SPentagramItem", "light2", "price_light2"));
    shopEvents.take();
    // The light item was not bought in the first shop, so its power is still 0 and it can be
    // bought here. The first shop has already left, so the single event comes from this one.
    buy(*bare, "light2");
    EXPECT_EQ(shopEvents.named("pentagram_power_changed"), (std::vector<std::string>{"pentagram_power_changed -"}));
    bare->didDisappear();
}

TEST_F(LayoutShopTest, ShopPurgedWithAFlightAndABoxPending)
{
    auto layout = shop(itemXml("SPentagramItem", "light2", "price_light2") + kStatusBar);
    frame(*layout);
    buy(*layout, "light2");
    frame(*layout);
    // Makes the light item buyable again, so that the click below opens a second box while the
    // first flight is still running.
    config().setUInt(cfgkey::initgame_params_light_power, 0);
    click(*layout->findChild("light2", true), "buy");
    // Read after the first purchase was paid, so only the unanswered box could still change the
    // amount.
    const uint64_t before = mana().getAmount();
    // Destroyed without willDisappear or didDisappear, so the destructors alone have to deal with
    // the flight and the box's link to its item.
    layout.reset();
    // The box is answered after its item is gone: nobody is told.
    EXPECT_EQ(services.boxes.back()->delegate.get(), nullptr);
    answer("left");
    EXPECT_EQ(mana().getAmount(), before);
}

TEST_F(LayoutShopTest, AdditionalOfferFollowsTheLightRules)
{
    device->gameType = Device::GAME_TYPE_F2P;
    const char* const xml = "<AdditionalControll><Widget name=\"add_pentagram_rm\"/><Widget name=\"add_bonuspack_rm\"/>"
                            "<Widget name=\"add_bonuspack\"/></AdditionalControll>";
    // Joins the names of the visible children with spaces, so two offers shown together would not
    // match a single expected name. The three children are used unchecked and must be in the
    // layout.
    auto visibleChild = [](Widget& control) {
        std::string out;
        for (const char* name : {"add_pentagram_rm", "add_bonuspack_rm", "add_bonuspack"})
            if (control.findChild(name, false)->isVisible())
                out += std::string(out.empty() ? "" : " ") + name;
        return out;
    };
    struct Case {
        const char* key;
        uint64_t lightType;
        const char* shown;
    };
    // With light type 1 the pentagram offer is shown as configured; with type 3 the bonus pack
    // takes its place. A key that matches no child shows nothing.
    const Case cases[] = {{"add_pentagram_rm", 1, "add_pentagram_rm"},
                          {"add_pentagram_rm", 3, "add_bonuspack_rm"},
                          {"add_bonuspack", 1, "add_bonuspack"},
                          {"unknown", 1, ""}};
    for (const Case& c : cases) {
        config().setString(cfgkey::social_net_additional_commodity, c.key);
        config().setUInt(cfgkey::initgame_params_light_type, c.lightType);
        auto control = load<AdditionalControll>(xml);
        shopEvents.take();
        control->willAppear();
        EXPECT_EQ(visibleChild(*control), c.shown) << c.key << " " << c.lightType;
        // The scroll view is told once per appearance, even for the unknown key that shows
        // nothing.
        EXPECT_EQ(shopEvents.named("event_scrollview_content_changed").size(), 1u);
        control->didDisappear();
    }
    config().setString(cfgkey::social_net_additional_commodity, "add_pentagram_rm");
    config().setUInt(cfgkey::initgame_params_light_type, 1);
    auto control = load<AdditionalControll>(xml);
    control->willAppear();
    // Buying another product must leave the offer as it is; only the light product switches it to
    // the bonus pack, while the control stays on show.
    sendJEvent("event_inapp_buy", EventValue(), R"({"id":"mana200"})");
    EXPECT_EQ(visibleChild(*control), "add_pentagram_rm");
    sendJEvent("event_inapp_buy", EventValue(), R"({"id":"inapp_pentagram"})");
    EXPECT_EQ(visibleChild(*control), "add_bonuspack_rm");
    control->didDisappear();
}

} // namespace
