/*
 * Drives store cards, the no-ads offer and the build label through the calls a screen would make,
 * then reads back the texts and visibility of their children. A card takes its product key from
 * its name, and that key leads to a product description in the config, to store prices and to
 * bonus pack amounts. Tests therefore prepare the config, packs or store first and build the card
 * afterwards, or call refresh after a change. Purchases run as commands: a confirmation command
 * opens a box, and the answer to that box decides whether a buy command is sent on.
 */
#include "shop/InAppTestSupport.h"

#include "core/CommandDispatcher.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/Command.h"
#include "shop/InAppWidget.h"
#include "bonus/InappTimer.h"
#include "screens/ScreenServices.h"
#include "shop/NoAdsInappControl.h"
#include "shop/ProductID.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"

#include <gtest/gtest.h>
#include <tinyxml.h>


namespace {

// The children a bank card has, named as the layouts name them.
const char* const kCard = "<InAppWidget>"
                          "<Text name=\"price\"/><Text name=\"old_price\" visible=\"0\"/>"
                          "<Widget name=\"cross_out\" visible=\"0\"/><Text name=\"manna\"/>"
                          "<Widget name=\"stars\"><Text name=\"text_star\"/></Widget>"
                          "<Widget name=\"buy_btn\"/><Widget name=\"bought_btn\"/>"
                          "</InAppWidget>";

class InAppWidgetTest : public inapptest::StoreTest {
protected:
    // The price list has to be on disk before the base set-up runs. Its points are what old prices
    // are rounded up to, so changing them changes the expected "$9.99".
    void SetUp() override
    {
        data.write("price_localization/EN/prices.xml",
                   "<Prices><Price>1.99</Price><Price>4.99</Price><Price>9.99</Price></Prices>");
        StoreTest::SetUp();
    }
    // A card of the key, loaded and shown.
    std::unique_ptr<InAppWidget> card(const std::string& key, const char* xml = kCard)
    {
        // The parsed document dies when this helper returns, so a card must have copied what it
        // needs by then. The layout gives no name, and the key is set between loading and
        // willAppear because the card looks up its product by that name when it appears.
        TiXmlDocument document;
        document.Parse(xml);
        auto widget = std::make_unique<InAppWidget>();
        widget->loadFromXml("", document.RootElement());
        widget->setName(key);
        widget->willAppear();
        return widget;
    }
    // A missing label gives "(none)", which keeps it apart from a label that exists but has an
    // empty text.
    static std::string text(Widget& widget, const std::string& name)
    {
        Label* label = widget.findChildAs<Label>(name, true);
        return label != nullptr ? label->getText() : "(none)";
    }
    // False means either hidden or absent; a test that must tell the two apart has to look the
    // child up itself.
    static bool shown(Widget& widget, const std::string& name)
    {
        Widget* child = widget.findChild(name, true);
        return child != nullptr && child->isVisible();
    }
    // A shown box of the standard layout whose left or right button is pressed.
    std::unique_ptr<JMessageBox> answered(const std::string& button)
    {
        // The layout must be written where the box will look for it, and that place depends on the
        // aspect path. Since data.write takes a path relative to the data folder, the folder and
        // the slash after it are cut off, which requires the aspect path to lie inside that
        // folder.
        std::string path = app.getAspectPath("mb/box.xml");
        std::string relative = path.substr(data.path().size() + 1);
        data.write(relative, "<Dialog name=\"box\" width=\"300\" height=\"200\">"
                             "<Button name=\"left\" width=\"10\" height=\"10\"/>"
                             "<Button name=\"right\" width=\"10\" height=\"10\"/></Dialog>");
        auto box = std::make_unique<JMessageBox>("mb/box.xml");
        box->willAppear();
        box->update(JTime());
        box->onButtonClicked(box->findChildAs<JButton>(button, true));
        return box;
    }
};

TEST_F(InAppWidgetTest, DisplayForms)
{
    // Zero cents are dropped in "$1.00" and "4 999,00" but kept in "1,000.00 €", and other cents
    // stay as in "$0.99". A currency mark without a number and an empty text come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"RUB 75.00", "75p."},  {"75 руб.", "75 p."}, {"$1.00", "$1"},         {"$0.99", "$0.99"},
        {"1,000.00 €", "1,000.00 €"}, {"4 999,00", "4 999"}, {"руб.", "руб."}, {"", ""},
    };
    for (const auto& [store, shown] : cases)
        EXPECT_EQ(formatPriceText(store), shown) << store;
}

TEST_F(InAppWidgetTest, PricesOldPricesAndSales)
{
    auto cheapest = card("inapp1");
    auto thousand = card("inapp3");
    EXPECT_EQ(text(*thousand, "price"), "$4.99");
    EXPECT_EQ(text(*thousand, "manna"), "1000");
    // 100 - ((200 x 499 x 100) / 1000) / 199 = 50.
    EXPECT_EQ(text(*thousand, "text_star"), "50");
    // 199 / 200 x 1000 = 995, up to the next point.
    EXPECT_EQ(text(*thousand, "old_price"), "$9.99");
    EXPECT_TRUE(shown(*thousand, "old_price"));
    EXPECT_TRUE(shown(*thousand, "cross_out"));
    // The reference product shows no sale and no old price; its star is gone.
    EXPECT_EQ(cheapest->findChild("stars", true), nullptr);
    EXPECT_FALSE(shown(*cheapest, "old_price"));
    EXPECT_EQ(text(*cheapest, "price"), "$1.99");
    // Bought unlimited mana: the bought state instead of the buy button.
    config().setBool("mana_unlimited_purchased", true);
    // Changing the config does not touch a card that is already on show; refresh makes it read the
    // purchase flag again.
    thousand->refresh();
    EXPECT_FALSE(shown(*thousand, "buy_btn"));
    EXPECT_TRUE(shown(*thousand, "bought_btn"));
    thousand->willDisappear();
    thousand->didDisappear();
    cheapest->willDisappear();
    cheapest->didDisappear();
}

TEST_F(InAppWidgetTest, ExtraPackBoxAndItsCountdown)
{
    const char* xml = "<InAppWidget><Text name=\"price\"/>"
                      "<BonusPackWidget name=\"abox\"><Widget name=\"small\"><Text name=\"mana\"/></Widget>"
                      "<Widget name=\"x2box\" visible=\"0\"><Text name=\"x2mana\"/></Widget></BonusPackWidget>"
                      "<InappTimer name=\"timer\" visible=\"0\"><Text name=\"time\"/></InappTimer>"
                      "</InAppWidget>";
    registry().addBonusPackFromJson(R"({"name":"extra","items":[{"name":"mana","amount":50}]})");
    const int64_t now = ScreenServices::currentTime();
    struct Case {
        int64_t end;  // "bonusEndTime"; 0 for none
        bool box;
        int64_t timer;
    };
    // An end time 600 seconds ahead shows the box and hands the same time to the timer. One second
    // in the past hides the box and leaves the timer at 0, not at the expired time.
    for (const Case& c : {Case{now + 600, true, now + 600}, Case{now - 1, false, 0}}) {
        config().setString("inapp3", R"({"id":"mana1000","what":"mana1000","bonus":"extra","bonusEndTime":)" +
                                         std::to_string(c.end) + "}");
        // The config entry is replaced before each card is built, so the card reads the end time
        // of its own case.
        auto widget = card("inapp3", xml);
        EXPECT_EQ(shown(*widget, "abox"), c.box) << c.end - now;
        if (c.box) {
            EXPECT_EQ(text(*widget, "mana"), "+50");
        }
        EXPECT_EQ(widget->findChildAs<InappTimer>("timer", true)->getEndTime(), c.timer) << c.end - now;
        widget->didDisappear();
    }
}

TEST_F(InAppWidgetTest, NoOldPriceWithoutAPackAmount)
{
    // This pack has no items, so the reference product has no mana amount. The old price divides
    // by that amount, as in 199 / 200 x 1000, so without it the result must be 0 and the label
    // stays hidden.
    registry().addBonusPackFromJson(R"({"name":"mana200"})");
    auto thousand = card("inapp3");
    EXPECT_FALSE(shown(*thousand, "old_price"));
    Device::InAppItem reference{"mana200", "$1.99", ""};
    Device::InAppItem item{"mana1000", "$4.99", ""};
    EXPECT_EQ(computeOldPrice(&reference, &item), 0u);
    EXPECT_EQ(computeOldPrice(nullptr, &item), 0u);
    thousand->didDisappear();
}

TEST_F(InAppWidgetTest, BeforeTheProductsArriveEveryPriceIsDashes)
{
    // The failure is scripted before the restart so that the restarted store meets it when it asks
    // for its products.
    outcomes("products fail\n");
    restart();
    auto thousand = card("inapp3");
    EXPECT_EQ(text(*thousand, "price"), "---");
    EXPECT_FALSE(shown(*thousand, "old_price"));
    thousand->didDisappear();
}

TEST_F(InAppWidgetTest, EachConfirmationBuysItsOwnProduct)
{
    auto widget = card("inapp1");
    std::vector<std::string> bought;
    class Buyer : public CommandHandler {
    public:
        explicit Buyer(std::vector<std::string>& out) : out_(out) {}
        bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override
        {
            // Each line holds the command, the product key and the type in brackets, so an empty
            // type reads "[]". Both parameters must be present, as at() throws otherwise.
            out_.push_back(cmd + " " + params.at(0) + " [" + params.at(1) + "]");
            return true;
        }
        std::vector<std::string>& out_;
    } buyer(bought);
    CommandDispatcher::instance().registerHandler("", &buyer);
    auto tap = [](const std::string& key) {
        return CommandDispatcher::instance().dispatch(
            Command("msg_box_buy_inapp",
                    {"BUY_INAPP_CONFIRM", "'cmd_buy':'buy_energy'", "'param_buy':'" + key + "'", "'param_type':''"},
                    "msg_box_buy_inapp"));
    };
    ASSERT_TRUE(tap("inapp1"));
    ASSERT_TRUE(tap("inapp3"));
    EXPECT_EQ(services.boxes, (std::vector<std::string>{"BUY_INAPP_CONFIRM", "BUY_INAPP_CONFIRM"}));
    // The boxes close in the other order; each buys its own product; DISMISS buys nothing.
    widget->dialogDidClose(answered("left").get(), 2);
    // The temporary box lives until the end of the full statement, long enough for dialogDidClose
    // to read its answer. The second argument is the number of the confirmation: 1 for inapp1, 2
    // for inapp3.
    widget->dialogDidClose(answered("right").get(), 1);
    // Confirmation 1 was already used up by the dismissal, so a late "left" for the same number
    // must not buy inapp1.
    widget->dialogDidClose(answered("left").get(), 1);
    EXPECT_EQ(bought, std::vector<std::string>{"buy_energy inapp3 []"});
    // The handler is a local object registered by address, so it has to be taken out before it
    // goes out of scope, and before the last tap, which must find nobody to take the command.
    CommandDispatcher::instance().unregisterHandler("", &buyer);
    // A deleted item leaves the handler name.
    widget->didDisappear();
    widget.reset();
    EXPECT_FALSE(tap("inapp1"));
}

TEST_F(InAppWidgetTest, SalePercentInSixtyFourBits)
{
    // Prices of the DE store: 1 999,00 and 4 999,00 overflow 32 bits on the way.
    HostOverlay::instance().clearItems();
    // The earlier items and manager are dropped and the new store file written before the restart,
    // so the prices below come from that file alone.
    app.setInAppManager(nullptr);
    data.write("store/test_store.xml", "<TestStore><Product key=\"mana200\"><Price>1 999,00</Price></Product>"
                                       "<Product key=\"mana1000\"><Price>4 999,00</Price></Product></TestStore>");
    restart();
    Json product(config().getString("inapp3"));
    // In cents the first product is 200 x 499900 x 100 = 9,998,000,000, beyond 32 bits. Divided by
    // 1000 and then by 199900 it gives 50, and 100 - 50 = 50.
    EXPECT_EQ(computeSalePercent(product, "mana1000", "inapp1", "mana"), 50);
    Json reference(config().getString("inapp1"));
    // Compared with itself the reference gives 100 - 100 = 0, which means no sale.
    EXPECT_EQ(computeSalePercent(reference, "mana200", "inapp1", "mana"), 0);
}

TEST_F(InAppWidgetTest, NoAdsOfferAndBuildLabel)
{
    TiXmlDocument document;
    document.Parse("<ShowNoAds><Widget name=\"inappNoAds\"/></ShowNoAds>");
    NoAdsInappControl control;
    control.loadFromXml("", document.RootElement());
    control.willAppear();
    EXPECT_TRUE(control.isVisible());
    EXPECT_EQ(Device::instance()->queryValue("isNoAdsInappVisible"), "true");
    config().setBool("ad_inapp_bought", true);
    // The flag is set before the event because the control decides from the config when the event
    // reaches it.
    sendNamedEvent("no_ads_bought");
    EXPECT_FALSE(control.isVisible());
    EXPECT_FALSE(control.findChild("inappNoAds", false)->isVisible());
    EXPECT_EQ(Device::instance()->queryValue("isNoAdsInappVisible"), "false");
    control.didDisappear();
    // Without the child nothing changes and nothing is sent.
    NoAdsInappControl bare;
    // It starts hidden, so a willAppear that wrongly showed the control would be noticed.
    bare.setVisible(false);
    bare.willAppear();
    EXPECT_FALSE(bare.isVisible());
    bare.didDisappear();
    // The build label: six answers joined by "/", empty ones too.
    std::string line = buildProductIdLine();
    EXPECT_EQ(std::count(line.begin(), line.end(), '/'), 5) << line;
    ProductID label;
    label.addChild(new Label("value"), 0, false);
    // The label was created with new, and this flag hands its deletion to the parent.
    label.findChild("value", false)->setOwnedByParent(true);
    label.willAppear();
    EXPECT_EQ(label.findChildAs<Label>("value", false)->getText(), line);
}

} // namespace
