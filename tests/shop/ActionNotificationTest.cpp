// The sale notification: its switch, the action table and its turns, the
// delay, the two boxes with what they show and buy, and its helpers.
#include "shop/ShopTestSupport.h"

#include "core/ConfigKeys.h"
#include "core/Json.h"
#include "shop/ActionNotification.h"
#include "shop/InAppManager.h"
#include "ui/DialogManager.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using shoptest::ShopTest;

// Queued boxes are recorded (delegate held weakly) instead of shown, unless a
// test lets them go to the program's dialog manager.
class QueueServices : public shoptest::BoxServices {
public:
    // What a test needs to stand in for the dialog manager later: the tag has to go back to the
    // delegate unchanged, and the weak reference turns null once the notification is deleted, so a
    // record never keeps it alive.
    struct Queued {
        JMessageBox* box = nullptr;
        WeakRef<DialogDelegate> delegate;
        uint64_t tag = 0;
        std::string left;
        std::string right;
    };
    // Recording a box does not call the delegate, so the widgets keep their layout texts until a
    // test uses fill or answer. The message text is not recorded.
    JMessageBox* fillMessageBox(JMessageBox* box, DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                const std::string& firstCaption, const std::string& secondCaption) override
    {
        if (realQueue)
            return BoxServices::fillMessageBox(box, delegate, tag, text, firstCaption, secondCaption);
        Queued queued;
        queued.box = box;
        queued.delegate.reset(delegate);
        queued.tag = tag;
        queued.left = firstCaption;
        queued.right = secondCaption;
        queue.push_back(queued);
        return box;
    }
    std::vector<Queued> queue;
    bool realQueue = false;
};

// Both slots have a child named "qty", so a test has to look it up through its slot. The "kept"
// texts reveal whether the filling code touched the new prices.
const char* const kBankBox = "<Dialog name=\"bank\" width=\"300\" height=\"200\">"
                             "<Widget name=\"slot_0\"><Text name=\"qty\"/></Widget>"
                             "<Widget name=\"slot_1\"><Text name=\"qty\"/></Widget>"
                             "<Text name=\"mana\"/><Widget name=\"bag\"/><Text name=\"old_price\"/>"
                             "<Widget name=\"line\"/><Text name=\"new_price_shadow\" text=\"kept\"/>"
                             "<Text name=\"new_price\" text=\"kept\"/>"
                             "<Button name=\"left\" width=\"10\" height=\"10\"/>"
                             "<Button name=\"right\" width=\"10\" height=\"10\"/></Dialog>";
// Only one "qty" exists here, so a search through the whole box finds it, unlike in the bank box.
const char* const kShopBox = "<Dialog name=\"shop\" width=\"300\" height=\"200\">"
                             "<Widget name=\"icon\"><Text name=\"qty\"/></Widget>"
                             "<Text name=\"price\"/><Text name=\"discount_shadow\"/><Text name=\"discount\"/>"
                             "<Text name=\"discount_percent_shadow\"/><Text name=\"discount_percent\"/>"
                             "<Button name=\"left\" width=\"10\" height=\"10\"/>"
                             "<Button name=\"right\" width=\"10\" height=\"10\"/></Dialog>";

class ActionNotificationTest : public ShopTest {
protected:
    // Layout files, prices and goods are in place before the manager and the notification are
    // built, and willAppear comes last. A test that wants other start data has to build its own
    // notification, as the last test does.
    void SetUp() override
    {
        ShopTest::SetUp();
        ScreenServices::setInstance(&queueServices);
        queueServices.localization = localization.get();
        // getAspectPath answers with the full path, while data.write takes one relative to the
        // data folder, so the folder and its slash are cut off the front.
        const std::string root = data.path() + "/";
        data.write(app.getAspectPath(ActionNotification::kBankBoxFile).substr(root.size()), kBankBox);
        data.write(app.getAspectPath(ActionNotification::kShopBoxFile).substr(root.size()), kShopBox);
        // The first icon stays inside the bundle and the second climbs out of it; one test for
        // each checks whether a picture appears in the bag.
        data.write("data/inapp.xml", "<InApp><inapp1><icon>shop/bag1.png</icon></inapp1>"
                                     "<inapp2><icon>../../etc/bag.png</icon></inapp2></InApp>");
        // With a price of 100, a discount in percent is also the mana saved: 30 percent off costs
        // 70.
        config().setUInt("price_test_key", 100);
        loadGoods("<Commodity name=\"mana\"/>"
                  "<Commodity name=\"key\" price=\"price_test_key\" amount=\"2\" icon=\"shop/key.png\" "
                  "icon_big=\"shop/key_big.png\"/>"
                  "<Commodity name=\"luck\" price=\"price_test_key\"/>"
                  "<BonusPack name=\"bonus1\"><Commodity name=\"key\" amount=\"3\"/>"
                  "<Commodity name=\"luck\" amount=\"1\"/></BonusPack>"
                  "<BonusPack name=\"mana200\"><Commodity name=\"mana\" amount=\"200\"/></BonusPack>"
                  "<BonusPack name=\"mana500\"><Commodity name=\"mana\" amount=\"500\"/></BonusPack>"
                  "<BonusPack name=\"zero\"><Commodity name=\"mana\" amount=\"0\"/></BonusPack>");
        emptyPurse();
        // Leftover products would enter the action table and change the expected order. The names
        // are collected first, so the configuration is not altered while it is being listed.
        std::vector<std::string> keys;
        config().getKeys(keys, "inapp", true);
        for (const std::string& key : keys)
            config().erase(key);
        auto manager = std::make_unique<InAppManager>();
        // The application takes ownership in the next line; this plain pointer stays valid until
        // TearDown replaces the manager with null.
        manager_ = manager.get();
        app.setInAppManager(std::move(manager));
        notification = std::make_unique<ActionNotification>();
        notification->willAppear();
    }
    void TearDown() override
    {
        // The notification goes before the manager, and both go before the base fixture takes down
        // the application they use.
        notification.reset();
        app.setInAppManager(nullptr);
        ShopTest::TearDown();
    }
    // The switch is off after SetUp, so a test that expects an offer has to call this first.
    void allow() { manager_->setActionBoxAllowed(true); }
    // The forced attempt: it skips the delay between offers, which tryShow respects.
    void showAction() { sendNamedEvent("e_show_action"); }
    // A product with a bonus until the end time.
    void product(const std::string& key, const std::string& endTime)
    {
        // The end time is inserted without quotes and so becomes a JSON number. The bonus pack
        // holds 3 keys and 1 luck, and "what" names the pack with 200 mana.
        config().setString(key, "{\"id\":\"mana200\",\"what\":\"mana200\",\"bonus\":\"bonus1\",\"bonusEndTime\":" +
                                    endTime + "}");
    }
    // The queue must not be empty, and the reference holds only until another box is queued,
    // because the vector may move its records.
    QueueServices::Queued& lastQueued() { return queueServices.queue.back(); }
    // Shows the queued box (the delegate fills it), presses the button and
    // closes it.
    void answer(QueueServices::Queued& queued, const std::string& button)
    {
        // A failed assertion leaves only this helper, not the calling test. The pointer is null
        // when the notification has been deleted.
        ASSERT_NE(queued.delegate.get(), nullptr);
        queued.delegate.get()->dialogWillShow(queued.box, queued.tag);
        queued.box->willAppear();
        queued.box->onButtonClicked(queued.box->findChildAs<JButton>(button, true));
        // Closing matters beyond this call: a box that was queued and not yet answered is not
        // queued a second time, while an answered one can be offered again.
        queued.delegate.get()->dialogDidClose(queued.box, queued.tag);
        queued.box->didDisappear();
    }
    // Fills the box without pressing anything, so its texts can be checked before answer fills it
    // once more.
    void fill(QueueServices::Queued& queued) { queued.delegate.get()->dialogWillShow(queued.box, queued.tag); }
    // Gives each entry as name=showIn, in table order. Products start with showIn 1 and discounted
    // goods with 2; showing an entry replaces the number by the current time. Small numbers
    // therefore come before any time, and older times before newer ones. Without a table the list
    // is empty.
    std::vector<std::string> tableKeys()
    {
        std::vector<std::string> keys;
        Json* table = notification->getActionTable();
        if (table == nullptr)
            return keys;
        for (JsonNode entry = table->get("items").firstChild(); !entry.isNull(); entry.next())
            keys.push_back(entry.name() + "=" + entry.get("showIn").asString());
        return keys;
    }

    QueueServices queueServices;
    InAppManager* manager_ = nullptr;
    std::unique_ptr<ActionNotification> notification;
};

TEST_F(ActionNotificationTest, SwitchedOffNothingHappens)
{
    // A running bonus, a discounted good and plenty of mana would give two offers, so the switch
    // is the only thing that holds them back, for the forced and the unforced attempt alike.
    product("inapp1", std::to_string(kNow + 1000));
    config().setString(cfgkey::price_shop_discounts, "{\"key\":30}");
    mana().add(1000, false);
    showAction();
    notification->tryShow();
    // With the switch off the table is not even built, and nothing is stored in the configuration.
    EXPECT_EQ(notification->getActionTable(), nullptr);
    EXPECT_TRUE(queueServices.queue.empty());
    EXPECT_FALSE(config().hasKey("last_action_table"));
}

TEST_F(ActionNotificationTest, InAppBonusFirstThenTheDiscount)
{
    allow();
    product("inapp1", std::to_string(kNow + 1000));
    // The sign of a discount does not matter: -30 here and 30 in other tests both bring the price
    // from 100 down to 70.
    config().setString(cfgkey::price_shop_discounts, "{\"key\":-30}");
    mana().add(100, false);

    showAction();
    ASSERT_EQ(queueServices.queue.size(), 1u);
    EXPECT_EQ(lastQueued().box, notification->getBankBox());
    EXPECT_EQ(lastQueued().left, "ACTION_BUY_NOW");
    EXPECT_EQ(lastQueued().right, "x");
    // The product had 1 and the key 2, so the product was chosen and stamped with the time. The
    // key still has 2, which is now the lower value and makes it next.
    EXPECT_EQ(tableKeys(), (std::vector<std::string>{"inapp1=" + std::to_string(kNow), "key=2"}));
    answer(lastQueued(), "left");
    EXPECT_EQ(commands.take(), (std::vector<std::string>{"buy_energy inapp1"}));
    JMessageBox* bank = notification->getBankBox();
    // The mana comes from the pack named by "what", and the two slots from the two goods in the
    // bonus pack.
    EXPECT_EQ(text(*bank, "mana"), "200");
    EXPECT_TRUE(shown(*bank, "slot_0"));
    EXPECT_TRUE(shown(*bank, "slot_1"));
    EXPECT_EQ(bank->findChild("slot_0", true)->findChildAs<Label>("qty", false)->getText(), "3");
    // The picture is added under the bag as a child named "img", taken from the product's icon in
    // the inapp data.
    EXPECT_NE(bank->findChild("bag", true)->findChild("img", true), nullptr);
    // Without store items the old price is hidden and the new prices keep their text.
    EXPECT_FALSE(shown(*bank, "old_price"));
    EXPECT_FALSE(shown(*bank, "line"));
    EXPECT_EQ(text(*bank, "new_price"), "kept");

    app.setCurrentTime(kNow + 10);
    showAction();
    ASSERT_EQ(queueServices.queue.size(), 2u);
    EXPECT_EQ(lastQueued().box, notification->getShopBox());
    // The texts are read before the purchase: 100 less 30 percent is 70, and "+2" is the amount
    // the good is sold in.
    fill(lastQueued());
    JMessageBox* shop = notification->getShopBox();
    EXPECT_EQ(text(*shop, "price"), "100");
    EXPECT_EQ(text(*shop, "discount"), "70");
    EXPECT_EQ(text(*shop, "discount_shadow"), "70");
    EXPECT_EQ(text(*shop, "discount_percent"), "-30%");
    EXPECT_EQ(text(*shop, "qty"), "+2");
    answer(lastQueued(), "left");
    // 100 mana less the discounted 70 leaves 30. Bought goods land in the paid part, even though
    // the mana came from the free one.
    EXPECT_EQ(mana().getAmount(), 30u);
    EXPECT_EQ(good("key").getPaid(), 2u);
    // The search text has the spaces that the JSON writer puts around the colon, so it depends on
    // that output format.
    EXPECT_EQ(config().getString("last_action_table").find("\"lastTimeShow\" : " + std::to_string(kNow + 10)) !=
                  std::string::npos,
              true)
        << config().getString("last_action_table");

    // Every entry shown: the one shown longest ago comes next.
    app.setCurrentTime(kNow + 20);
    // The purse now holds 130, enough for the key at 70, so both entries are eligible and only the
    // times decide: kNow for the product against kNow + 10 for the key.
    mana().add(100, false);
    showAction();
    ASSERT_EQ(queueServices.queue.size(), 3u);
    EXPECT_EQ(lastQueued().box, notification->getBankBox());
}

TEST_F(ActionNotificationTest, EligibilityOfEntries)
{
    allow();
    struct Case {
        const char* discounts;
        uint64_t mana;
        bool offered;
    };
    // At 30 percent off the key costs 70, so a purse of 70 just suffices and 69 is one short. At
    // 150 percent the price would be -50.
    const Case cases[] = {
        {"{\"key\":30}", 70, true},
        {"{\"key\":30}", 69, false},
        {"{\"key\":150}", 100000, false}, // a negative price is never offered
        {"{\"gold\":10}", 100000, false}, // an unknown good
        {"not json", 100000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.discounts);
        config().setString(cfgkey::price_shop_discounts, c.discounts);
        // A saved table carries earlier times over, so each case starts without one.
        config().erase("last_action_table");
        // Emptying the purse first makes the balance exactly the case's amount, whatever the case
        // before left.
        mana().consume(mana().getAmount());
        mana().add(c.mana, false);
        // chooseAction picks from the table as it was last built, so the changed settings count
        // only after a rebuild.
        notification->rebuildActionTable();
        EXPECT_EQ(notification->chooseAction(), c.offered);
    }
    // Luck while it runs is not for sale.
    config().setString(cfgkey::price_shop_discounts, "{\"luck\":10}");
    // The purse still holds 100000 from the last case, so the refusal comes from the running luck
    // and not from its price of 90.
    good("luck").add(1, false);
    notification->rebuildActionTable();
    EXPECT_FALSE(notification->chooseAction());
    // Nor is a good whose price key holds no price (a discount of nothing
    // would sell it for nothing).
    for (const char* price : {"", "0"}) {
        SCOPED_TRACE(price);
        // Set as text, because an empty value cannot be written as a number. The purse is still
        // full, so affordability plays no part.
        config().setString("price_test_key", price);
        config().setString(cfgkey::price_shop_discounts, "{\"key\":30}");
        config().erase("last_action_table");
        notification->rebuildActionTable();
        EXPECT_FALSE(notification->chooseAction());
    }
}

TEST_F(ActionNotificationTest, InAppEntriesThatNeverEnterTheTable)
{
    allow();
    config().setString("inapp1", "{\"id\":\"a\",\"bonus\":\"bonus1\"}");                              // no end
    // The end time equals the current time: a bonus has to end later than now to count.
    config().setString("inapp2", "{\"id\":\"b\",\"bonus\":\"bonus1\",\"bonusEndTime\":" + std::to_string(kNow) + "}");
    config().setString("inapp3", "{\"id\":\"c\",\"bonusEndTime\":4102444800}");                        // no bonus
    config().setString("inapp4", "{\"id\":\"d\",\"bonus\":\"bonus1\",\"bonusEndTime\":4102444800,\"disabled\":true}");
    config().setString("inapp5", "{\"id\":\"e\",\"bonus\":\"bonus1\",\"bonusEndTime\":4102444800}");  // after 2038
    // The end time is accepted as text as well as a number.
    config().setString("inapp6", "{\"id\":\"f\",\"bonus\":\"bonus1\",\"bonusEndTime\":\"4102444800\",\"type\":5}");
    config().setString("inapp7", "broken");
    notification->rebuildActionTable();
    EXPECT_EQ(tableKeys(), (std::vector<std::string>{"inapp5=1", "inapp6=1"}));
    // A non-string "type" stays: neither kind, stamped without a box.
    Json* table = notification->getActionTable();
    // The given type is copied as it is; "inapp" is filled in only where the product names none,
    // as for inapp5.
    EXPECT_EQ(table->get("items").get("inapp6").get("type").asInt(), 5);
    EXPECT_EQ(table->get("items").get("inapp5").get("type").asString(), "inapp");
    // This time is above 2147483647, so reading it as a signed 32-bit number would spoil it.
    EXPECT_EQ(table->get("items").get("inapp5").get("bonusEndTime").asString(), "4102444800");
}

TEST_F(ActionNotificationTest, DelayBetweenOffers)
{
    allow();
    config().setString(cfgkey::price_shop_discounts, "{\"key\":30}");
    config().setUInt(cfgkey::time_action_delay, 72000);
    mana().add(1000, false);
    // The saved table holds no entries but does hold the last time; the key enters from the
    // discount setting when the table is rebuilt.
    const std::string saved = "{\"items\":{},\"lastTimeShow\":1000}";
    config().setString("last_action_table", saved);
    // 72999 - 1000 is 71999, one second short of the delay. At 73000 the difference is exactly
    // 72000, which is enough.
    app.setCurrentTime(72999);
    notification->tryShow();
    EXPECT_TRUE(queueServices.queue.empty());
    // A refused attempt leaves the stored text as it was, down to its spacing.
    EXPECT_EQ(config().getString("last_action_table"), saved);
    app.setCurrentTime(73000);
    notification->tryShow();
    EXPECT_EQ(queueServices.queue.size(), 1u);
    EXPECT_NE(config().getString("last_action_table").find("\"lastTimeShow\" : 73000"), std::string::npos);

    // A clock set back blocks unforced attempts; a forced one still stamps.
    app.setCurrentTime(500);
    // 500 lies before the stamp of 73000. The difference is negative and counts as not over; taken
    // as unsigned it would wrap to a huge number and let the offer through.
    notification->tryShow();
    EXPECT_EQ(queueServices.queue.size(), 1u);
    showAction();
    EXPECT_NE(config().getString("last_action_table").find("\"lastTimeShow\" : 500"), std::string::npos);
}

TEST_F(ActionNotificationTest, TimesAfter2038)
{
    allow();
    config().setUInt(cfgkey::time_action_delay, 72000);
    config().setString(cfgkey::price_shop_discounts, "{\"key\":30}");
    mana().add(1000, false);
    // Larger than a signed 32-bit number can hold, so both the shown time and the delay have to be
    // counted in 64 bits.
    const int64_t later = 4200000000LL;
    app.setCurrentTime(later);
    showAction();
    EXPECT_NE(config().getString("last_action_table").find("\"lastTimeShow\" : 4200000000"), std::string::npos)
        << config().getString("last_action_table");
    app.setCurrentTime(later + 71999);
    // The delay is asked about after a rebuild, so the stamp must survive that too: 71999 seconds
    // later it is not over, at 72000 it is.
    notification->rebuildActionTable();
    EXPECT_FALSE(notification->isDelayOver());
    app.setCurrentTime(later + 72000);
    notification->rebuildActionTable();
    EXPECT_TRUE(notification->isDelayOver());
    // The entry's own time is kept as whole as the common one.
    EXPECT_EQ(tableKeys(), (std::vector<std::string>{"key=4200000000"}));
}

TEST_F(ActionNotificationTest, EachBoxKeepsTheOfferItWasQueuedWith)
{
    allow();
    product("inapp1", std::to_string(kNow + 1000));
    config().setString(cfgkey::price_shop_discounts, "{\"key\":30}");
    mana().add(100, false);
    showAction(); // the bank box for inapp1
    // One second apart, the stamps differ, so the next choice is certain: the product has the
    // older one.
    app.setCurrentTime(kNow + 1);
    showAction(); // the shop box for the key
    ASSERT_EQ(queueServices.queue.size(), 2u);
    app.setCurrentTime(kNow + 2);
    showAction(); // inapp1 again: its box is still open, nothing more is queued
    EXPECT_EQ(queueServices.queue.size(), 2u);
    // The current offer is the product again although the shop box was queued for the key, so a
    // box that asked for the current offer would buy the wrong thing.
    EXPECT_EQ(notification->getOffer().name, "inapp1");

    // Answered out of order: the shop box takes 70 of the 100 mana and gives 2 keys, and no store
    // purchase is sent.
    answer(queueServices.queue[1], "left");
    EXPECT_EQ(mana().getAmount(), 30u);
    EXPECT_EQ(good("key").getAmount(), 2u);
    EXPECT_TRUE(commands.take().empty());
    answer(queueServices.queue[0], "left");
    EXPECT_EQ(commands.take(), (std::vector<std::string>{"buy_energy inapp1"}));

    // Mana spent while the shop box was open buys nothing.
    app.setCurrentTime(kNow + 3);
    config().setString(cfgkey::price_shop_discounts, "{\"key\":10}");
    // Without the product, the key is the only entry left. It costs 90 now, and 30 + 70 mana is
    // enough for the offer.
    config().erase("inapp1");
    mana().add(70, false);
    showAction();
    ASSERT_EQ(queueServices.queue.size(), 3u);
    // The price is checked again at the button: 50 mana is left when the key costs 90, so neither
    // mana nor keys change.
    mana().consume(50);
    answer(lastQueued(), "left");
    EXPECT_EQ(mana().getAmount(), 50u);
    EXPECT_EQ(good("key").getAmount(), 2u);
    // The right button buys nothing.
    app.setCurrentTime(kNow + 4);
    showAction();
    answer(lastQueued(), "right");
    EXPECT_EQ(mana().getAmount(), 50u);
}

TEST_F(ActionNotificationTest, OldPriceAmountAndStoreItems)
{
    const std::vector<Device::InAppItem> items = {{"mana200", "$1.99", "200"}, {"mana500", "$3.99", "500"},
                                                  {"zero", "$0.99", "0"}};
    // The result points into the given list, so it is valid only as long as that list. An empty
    // name finds nothing.
    EXPECT_EQ(findStoreItem(items, "mana500"), &items[1]);
    EXPECT_EQ(findStoreItem(items, ""), nullptr);
    EXPECT_EQ(findStoreItem(items, "mana1000"), nullptr);
    // The first item supplies the rate and the second the amount: here 500. Without a usable first
    // item the answer is 0.
    EXPECT_EQ(oldPriceAmount(&items[0], &items[1]), 500u);
    EXPECT_EQ(oldPriceAmount(&items[0], &items[0]), 200u);
    EXPECT_EQ(oldPriceAmount(&items[2], &items[1]), 0u); // no rate from a zero amount
    EXPECT_EQ(oldPriceAmount(nullptr, &items[1]), 0u);
    // This item has an empty amount, and no pack of its name is loaded, so there is nothing to
    // count.
    const Device::InAppItem unknown{"mana700", "$5", ""};
    EXPECT_EQ(oldPriceAmount(&items[0], &unknown), 0u);
}

TEST_F(ActionNotificationTest, CopyJsonNodeCopiesEveryType)
{
    // An array inside the object and an object inside the array make the copy go down more than
    // one level. 1.5 is exact in binary, so its text compares equal.
    Json source("{\"o\":{\"s\":\"t\",\"i\":-3,\"f\":1.5,\"b\":true,\"n\":null,\"a\":[1,\"x\",{\"k\":2}]}}");
    Json destination("{}");
    copyJsonNode(destination.root(), source.get("o"));
    // The node arrives under its own name, as a child of the destination.
    EXPECT_EQ(destination.get("o").toString(std::string()), source.get("o").toString(std::string()));
    // A null node must be tolerated; there is nothing to compare, so the call only has to return.
    copyJsonNode(destination.root(), JsonNode());
}

TEST_F(ActionNotificationTest, BagPicturesOutsideTheBundleAreRefused)
{
    allow();
    mana().add(100, false);
    config().setString("inapp2",
                       "{\"id\":\"x\",\"what\":\"mana200\",\"bonus\":\"bonus1\",\"bonusEndTime\":4102444800}");
    // The bad icon does not cancel the offer: the box is still queued and filled, only without the
    // picture that inapp1 gets.
    showAction();
    ASSERT_EQ(queueServices.queue.size(), 1u);
    fill(lastQueued());
    EXPECT_EQ(notification->getBankBox()->findChild("bag", true)->findChild("img", true), nullptr);
}

TEST_F(ActionNotificationTest, EnsureAddsOneNotification)
{
    Layout layout;
    ActionNotification::ensure(&layout);
    // The second call has to find the one already there, and a null layout has to be ignored.
    ActionNotification::ensure(&layout);
    ActionNotification::ensure(nullptr);
    int count = 0;
    for (Widget* child : layout.getChildren())
        count += dynamic_cast<ActionNotification*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(count, 1);
}

TEST_F(ActionNotificationTest, DeletedWithItsScreenWhileItsBoxIsQueued)
{
    allow();
    // The box goes to the program's dialog manager, which may still hold it when its delegate is
    // gone.
    queueServices.realQueue = true;
    product("inapp1", std::to_string(kNow + 1000));
    showAction();
    DialogManager* dialogs = app.getDialogManager();
    ASSERT_EQ(dialogs->getQueuedCount(), 1u);
    notification.reset();
    // Several frames give the manager the chance to bring up the queued box, which must not call
    // the deleted notification.
    for (int frame = 0; frame < 5; ++frame)
        dialogs->update(JTime());
    dialogs->closeAll(false);
    EXPECT_TRUE(dialogs->isEmpty());
}

TEST_F(ActionNotificationTest, WithoutInappDataItStaysInert)
{
    allow();
    // The data is emptied before the new notification is built, so it starts without any products'
    // data.
    data.write("data/inapp.xml", "");
    auto inert = std::make_unique<ActionNotification>();
    // The notification from SetUp has good data and would answer the same event, so it is removed
    // before the event is sent.
    notification.reset();
    inert->willAppear();
    product("inapp1", std::to_string(kNow + 1000));
    showAction();
    EXPECT_TRUE(queueServices.queue.empty());
    EXPECT_FALSE(config().hasKey("last_action_table"));
}

} // namespace
