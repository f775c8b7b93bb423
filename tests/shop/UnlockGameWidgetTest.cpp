// Locked packages sold for mana: the price cascade, the boxes of a tap, the
// payment and the unlock, the detour through the bank, and the advertisement
// once per play session. Over the game flow fixture in the edition F2P.
#include "../model/GameTestSupport.h"
#include "shop/ShopTestSupport.h"

#include "core/ConfigKeys.h"
#include "model/LogicEpisode.h"
#include "model/UnlockOffers.h"
#include "shop/UnlockGameWidget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A device whose store support a test can switch at run time, since the flag is read at each call.
class StoreDevice : public CountingDevice {
public:
    bool hasInAppSupport() override { return inApp; }
    bool inApp = false;
};

// Boxes of a layout file are recorded like the others, with the file; screen
// switches are noted.
class UnlockServices : public shoptest::BoxServices {
public:
    // Notes the requested layout but still builds the box from "mb/box.xml". That is why an
    // advertisement can be answered with "left" or "right" although its own layout file, as
    // written in SetUp, has no buttons.
    JMessageBox* showMessageBoxOfType(const std::string& layoutFile, DialogDelegate* delegate, uint64_t tag,
                                      const std::string& text, const std::string& firstCaption,
                                      const std::string& secondCaption) override
    {
        layouts.push_back(layoutFile);
        return showMessageBox(delegate, tag, text, firstCaption, secondCaption);
    }
    void changeLayout(const std::string& name, const std::string& param) override
    {
        // An empty parameter adds nothing, not even a space, so opening the bank is noted as plain
        // "ShopMoney".
        screens.push_back(name + (param.empty() ? "" : " " + param));
    }
    std::vector<std::string> layouts;
    std::vector<std::string> screens;
};

// "e_game_unlocked_for_mana" with its game's package name, and the statistics.
class UnlockEvents : public EventListener {
public:
    UnlockEvents()
    {
        subscribe("e_game_unlocked_for_mana");
        subscribe("event_common_send_stat_cstring");
    }
    bool onEvent(const Event& event) override
    {
        // The sender decides the form of the line. A Game gives the event and its package name;
        // anything else gives sender and data as text, as in "event_common_send_stat_cstring
        // STAT_GAME_PROMO_SHOWN q1".
        if (const Game* game = event.sender.object<Game>())
            lines.push_back(event.name + " " + game->getEpisode()->getName());
        else
            lines.push_back(event.name + " " + event.sender.toString() + " " + event.data.toString());
        return false;
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
    std::vector<std::string> lines;
};

// Sale parameters for q1 in the F2P edition. There is no "promoDialog" entry, so the default
// advertisement layout applies. Of the four message keys just BANK_MSG has a localised text in
// SetUp; the others appear in the boxes as the keys themselves.
const char* const kParams = "{\"game\":\"q1\",\"sellMode\":[\"free\",\"f2p\"],\"unlockMsg\":\"UNLOCK_MSG\","
                            "\"promoMsg\":\"PROMO_MSG\",\"buyMsg\":\"BUY_MSG\",\"bankMsg\":\"BANK_MSG\"}";

// Runs the unlock widget inside a loaded game flow, with q1 for sale and no mana at the start.
// Each test then adds the mana it needs, so the balances it expects can be worked out from the
// price alone.
class UnlockGameWidgetTest : public FlowTest {
protected:
    UnlockGameWidgetTest()
    {
        // Works on a private copy, because SetUp writes files into the bundle and the shared one
        // must stay unchanged for other tests. It is made in the constructor so that the folder is
        // filled before SetUp starts the application on it.
        std::filesystem::copy(flowBundle(), bundle_.path(), std::filesystem::copy_options::recursive);
    }
    std::string dataRoot() const override { return bundle_.path(); }

    void SetUp() override
    {
        // In place before the base SetUp and removed after the base TearDown, so sound created
        // anywhere between the two comes from the fake factory.
        SoundFactory::setInstance(new audiotest::FakeFactory);
        FlowTest::SetUp();
        // The base fixture's pointer and the typed one refer to the same device; the typed one
        // lets a test change inApp later. The edition is set before the flow loads and is what
        // "f2p" in a package's sellMode is matched with.
        device_ = device = new StoreDevice;
        device->gameType = Device::GAME_TYPE_F2P;
        Device::setInstance(device);
        const std::string root = bundle_.path() + "/";
        // write takes a path relative to the bundle, so the root with its slash is cut from the
        // full path.
        bundle_.write(application_.getAspectPath("mb/box.xml").substr(root.size()),
                      "<Dialog name=\"box\" width=\"300\" height=\"200\">"
                      "<Button name=\"left\" width=\"10\" height=\"10\"/>"
                      "<Button name=\"middle\" width=\"10\" height=\"10\"/>"
                      "<Button name=\"right\" width=\"10\" height=\"10\"/></Dialog>");
        // The advertisement is shown only if its layout file exists, so the default one needs a
        // file here, even an empty dialog.
        bundle_.write(application_.getAspectPath(UnlockGameWidget::kDefaultPromoDialog).substr(root.size()),
                      "<Dialog name=\"advert\"/>");
        bundle_.write("localization/EN/interface.xml",
                      "<Localization><String name=\"BANK_MSG\">You need %d more mana</String>"
                      "<String name=\"NOT_SOLD_MSG\">Buy the full game for %s</String>"
                      "<String name=\"QUEST_NAME\">the quest</String></Localization>");
        localization = std::make_unique<Localization>(bundle_.file("localization"), "EN");
        localization->setLanguage("EN", nullptr);
        services.localization = localization.get();
        previous_ = ScreenServices::instance();
        ScreenServices::setInstance(&services);
        CommandDispatcher::instance().registerHandler("", &commands);
        bundle_.write("shop/commodities.xml", "<Commodities><Commodity name=\"mana\"/></Commodities>");
        application_.getCommodityManager()->loadFolder(bundle_.file("shop"));
        // Loaded after the services, texts and commodities are in place. The parameters must
        // follow, because they are set on an episode that has to exist first.
        flow().load();
        setParams("q1", kParams);
        // Removes whatever a new player is given, so that the sums in the tests start from zero.
        mana().consume(mana().getAmount());
    }
    void TearDown() override
    {
        // Global registrations that point at members go first, while the members and the
        // application still exist.
        CommandDispatcher::instance().unregisterHandler("", &commands);
        ScreenServices::setInstance(previous_);
        application_.getCommodityManager()->clear();
        FlowTest::TearDown();
        SoundFactory::setInstance(nullptr);
    }

    UnlockGameWidget& widget()
    {
        auto* found = dynamic_cast<UnlockGameWidget*>(flow().getUnlockOffers());
        EXPECT_NE(found, nullptr);
        return *found;
    }
    void setParams(const std::string& package, const std::string& params)
    {
        // Changes the episode in memory, not the bundle's files, so a test that reloads the flow
        // sets them again.
        game(package).getEpisode()->set("unlock_params", params);
    }
    Commodity& mana() { return *application_.getCommodity("mana"); }
    void tap(const std::string& package)
    {
        // The event carries a pointer to this local document, so it can be read only while
        // sendNamedEvent runs. Tests rely on that too: they look for the box right after the tap.
        Json document("{\"game\":\"" + package + "\"}");
        sendNamedEvent("quest_unlock", EventValue(), EventValue(&document));
    }
    // Unlike the tap, the advertisement event carries the package name as plain text.
    void promote(const std::string& package) { sendNamedEvent("promote_game", EventValue(), EventValue(package)); }
    shoptest::ShownBox& lastBox() { return *services.boxes.back(); }
    // Presses a button of the last box and tells its delegate.
    void answer(const std::string& button, int index = -1)
    {
        ASSERT_FALSE(services.boxes.empty());
        // Confirming an offer can open the next box from inside dialogDidClose. The records are
        // held by pointer, so this reference survives the growth of the vector.
        shoptest::ShownBox& shown =
            *services.boxes.at(index < 0 ? services.boxes.size() - 1 : static_cast<size_t>(index));
        shown.box->onButtonClicked(shown.box->findChildAs<JButton>(button, true));
        if (DialogDelegate* delegate = shown.delegate.get())
            delegate->dialogDidClose(shown.box.get(), shown.tag);
    }
    std::vector<std::string> notices()
    {
        std::vector<std::string> found;
        for (const auto& entry : application_.getNotificationMng()->getNotifications())
            found.push_back(entry->getMessageKey());
        return found;
    }

    TempDir bundle_;
    StoreDevice* device = nullptr;
    UnlockServices services;
    shoptest::CommandLog commands;
    UnlockEvents events;
    std::unique_ptr<Localization> localization;

private:
    ScreenServices* previous_ = nullptr;
};

TEST_F(UnlockGameWidgetTest, CreatedOnceByTheGameFlow)
{
    // The address is compared across a reload: the flow must keep the same widget, since open
    // boxes hold it as their delegate.
    UnlockGameWidget* first = &widget();
    flow().reload();
    EXPECT_EQ(flow().getUnlockOffers(), first);
}

TEST_F(UnlockGameWidgetTest, PriceCascade)
{
    // Prices before the test sets any key of its own; an empty package name costs 0.
    EXPECT_EQ(widget().getUnlockPrice("q1"), 290u);
    EXPECT_EQ(widget().getUnlockPrice("p1"), 75u);
    EXPECT_EQ(widget().getUnlockPrice(""), 0u);
    config().setString("price_unlock_game_q1", "10");
    EXPECT_EQ(widget().getUnlockPrice("q1"), 10u);
    // A known key holding 0 decides: 50, the type keys are not read.
    config().setString("price_unlock_quest_F2P", "7");
    config().setString("price_unlock_game_q1", "0");
    EXPECT_EQ(widget().getUnlockPrice("q1"), 50u);
    // The key with the edition suffix goes before the plain one: 12 is used although the plain key
    // still holds 0.
    config().setString("price_unlock_game_q1_F2P", "12");
    EXPECT_EQ(widget().getUnlockPrice("q1"), 12u);
    // Text that is no number counts as no price, so the result is again the 50 that the plain
    // key's 0 leads to.
    config().setString("price_unlock_game_q1_F2P", "lots");
    EXPECT_EQ(widget().getUnlockPrice("q1"), 50u);
    // Read by the price rule: a sign or a number past the balance limit is no
    // price either (never a wrapped or unpayable one).
    for (const char* value : {"-1", "2147483648", "18446744073709551615"}) {
        // 2147483648 is 2^31, one more than a signed 32-bit number can hold, and
        // 18446744073709551615 is 2^64-1, which is what -1 becomes when wrapped to 64 bits.
        config().setString("price_unlock_game_q1_F2P", value);
        EXPECT_EQ(widget().getUnlockPrice("q1"), 50u) << value;
    }
}

// The price a locked package's face shows, read through the game flow's
// offers, is the one the offer box asks; a package not sold here has none.
TEST_F(UnlockGameWidgetTest, TheOfferedPriceIsTheOfferBoxsPrice)
{
    UnlockOffers& offers = *flow().getUnlockOffers();
    mana().add(1000, false);
    config().setString("price_unlock_game_q1", "120");
    // A configured price reaches both the offer and the box: 120 as a number here, and as text on
    // the box below.
    EXPECT_EQ(offers.offeredPrice("q1"), std::optional<uint64_t>(120));
    tap("q1");
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(lastBox().box->getPrice(), "120");

    setParams("q1", "{\"game\":\"q1\",\"sellMode\":[\"paid\"],\"unlockMsg\":\"UNLOCK_MSG\"}");
    // Not sold in this edition, no parameters and an unknown package all give no value rather than
    // 0, so a caller can tell "not for sale" from "free".
    EXPECT_EQ(offers.offeredPrice("q1"), std::nullopt);
    setParams("q1", "");
    EXPECT_EQ(offers.offeredPrice("q1"), std::nullopt);
    EXPECT_EQ(offers.offeredPrice("nothing"), std::nullopt);
}

TEST_F(UnlockGameWidgetTest, PayAndUnlockQuietly)
{
    mana().add(300, false);
    tap("q1");
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(lastBox().tag, UnlockGameWidget::kOfferTag);
    EXPECT_EQ(lastBox().text, "UNLOCK_MSG\nBUY_MSG");
    EXPECT_EQ(lastBox().box->getPrice(), "290");
    answer("left");
    // 300 mana less the price of 290 leaves 10.
    EXPECT_EQ(mana().getAmount(), 10u);
    EXPECT_TRUE(flow().isUnlocked("q1"));
    // The unlock adds no notification; the event is its one visible trace besides the balance.
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(events.take(), (std::vector<std::string>{"e_game_unlocked_for_mana q1"}));
    // An unlocked package is not offered again.
    tap("q1");
    EXPECT_EQ(services.boxes.size(), 1u);
}

TEST_F(UnlockGameWidgetTest, TwoQueuedOffersChargeOnce)
{
    mana().add(1000, false);
    tap("q1");
    tap("q1");
    // Both boxes are open before either is answered, so the check made at the tap cannot stop the
    // second one. The answer itself must find q1 already unlocked.
    ASSERT_EQ(services.boxes.size(), 2u);
    answer("left", 0);
    answer("left", 1);
    // 1000 - 290 = 710; a second charge would leave 420.
    EXPECT_EQ(mana().getAmount(), 710u);
    EXPECT_EQ(events.take(), (std::vector<std::string>{"e_game_unlocked_for_mana q1"}));
}

TEST_F(UnlockGameWidgetTest, NotSoldBlockedAndRefusedTaps)
{
    mana().add(1000, false);
    // Sold only in the paid edition: the not-sold box, and no advertisement.
    setParams("q1", "{\"game\":\"q1\",\"sellMode\":[\"paid\"],\"unlockMsg\":\"UNLOCK_MSG\"}");
    tap("q1");
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "UNLOCK_MSG");
    EXPECT_EQ(lastBox().left, "MESSAGEBOX_CONTINUE");
    // No delegate is attached, so closing this box starts nothing.
    EXPECT_EQ(lastBox().delegate.get(), nullptr);
    promote("q1");
    EXPECT_EQ(services.boxes.size(), 1u);
    // With a name to put in, the localised text is the format.
    setParams("q1", "{\"game\":\"q1\",\"sellMode\":[\"paid\"],\"unlockMsg\":\"NOT_SOLD_MSG\","
                    "\"unlock_gamename\":\"QUEST_NAME\"}");
    tap("q1");
    EXPECT_EQ(lastBox().text, "Buy the full game for the quest");
    // Unparsable parameters sell nothing: the not-sold box with an empty text.
    setParams("q1", "{not json");
    tap("q1");
    EXPECT_EQ(lastBox().text, "");
    // One box for each of the three taps so far; the refused advertisement added none.
    EXPECT_EQ(services.boxes.size(), 3u);

    // No parameters, no package, no document: nothing.
    setParams("q1", "");
    tap("q1");
    tap("nothing");
    // The same JSON sent as plain text is not parsed; the tap needs a document object.
    sendNamedEvent("quest_unlock", EventValue(), EventValue("{\"game\":\"q1\"}"));
    EXPECT_EQ(services.boxes.size(), 3u);

    // Kids-safe on an adult package.
    setParams("q2", "{\"game\":\"q2\",\"sellMode\":[\"f2p\"],\"unlockMsg\":\"UNLOCK_MSG\"}");
    config().setBool(cfgkey::options_kids_safe, true);
    tap("q2");
    // The pin code is asked for in place of the offer, and the balance stays as it was.
    EXPECT_EQ(lastBox().text, "PINCODE_TITLE");
    EXPECT_EQ(mana().getAmount(), 1000u);
}

TEST_F(UnlockGameWidgetTest, ThroughTheBankAndBack)
{
    device->inApp = true;
    mana().add(100, false);
    tap("q1");
    answer("left");
    ASSERT_EQ(services.boxes.size(), 2u);
    EXPECT_EQ(lastBox().tag, UnlockGameWidget::kBankTag);
    // The price of 290 less the 100 held leaves 190 to buy.
    EXPECT_EQ(lastBox().text, "You need 190 more mana");
    // A part payment is not taken: the balance stays whole until it covers the full price.
    EXPECT_EQ(mana().getAmount(), 100u);
    answer("left");
    EXPECT_EQ(services.screens, (std::vector<std::string>{"ShopMoney"}));
    EXPECT_FALSE(flow().isUnlocked("q1"));

    mana().add(200, true);
    // The return from the bank completes the remembered purchase without asking again: 100 + 200 -
    // 290 = 10, and the number of boxes stays at two.
    sendNamedEvent("event_bank_finished");
    EXPECT_TRUE(flow().isUnlocked("q1"));
    EXPECT_EQ(mana().getAmount(), 10u);
    EXPECT_EQ(services.boxes.size(), 2u);
    EXPECT_EQ(events.take(), (std::vector<std::string>{"e_game_unlocked_for_mana q1"}));
    // Heard once only.
    sendNamedEvent("event_bank_finished");
    EXPECT_EQ(mana().getAmount(), 10u);

    // Without a store: "SHOP_NO_MANA".
    device->inApp = false;
    setParams("q2", "{\"game\":\"q2\",\"sellMode\":[\"f2p\"]}");
    tap("q2");
    ASSERT_EQ(services.boxes.size(), 3u);
    // The 10 mana left do not cover q2's price, and with store support off there is no bank to
    // send the player to.
    answer("left");
    EXPECT_EQ(lastBox().text, "SHOP_NO_MANA");
    EXPECT_EQ(lastBox().tag, UnlockGameWidget::kNoStoreTag);
}

TEST_F(UnlockGameWidgetTest, BankReturnAfterAnotherUnlockChargesNothing)
{
    device->inApp = true;
    mana().add(100, false);
    tap("q1");
    answer("left");
    answer("left");
    // q1 is unlocked by another route while its purchase still waits for the bank.
    flow().unlockGame("q1", true);
    mana().add(500, false);
    sendNamedEvent("event_bank_finished");
    // 100 + 500 = 600, enough to pay the 290, so an untouched balance shows that the unlock was
    // checked again on return.
    EXPECT_EQ(mana().getAmount(), 600u);
    EXPECT_TRUE(events.take().empty());
}

TEST_F(UnlockGameWidgetTest, UnlimitedManaUnlocksForNothing)
{
    config().setBool(cfgkey::mana_unlimited_purchased, true);
    tap("q1");
    // The balance is 0 against a price of 290, yet the offer goes through without the bank and
    // nothing is deducted.
    answer("left");
    EXPECT_TRUE(flow().isUnlocked("q1"));
    EXPECT_EQ(mana().getAmount(), 0u);
}

TEST_F(UnlockGameWidgetTest, AdvertisementOncePerPlaySession)
{
    config().setUInt(cfgkey::social_net_session_begin, 1000);
    application_.setCurrentTime(2000);
    promote("q1");
    // The first call stamped q1 with 2000, which is later than the session start of 1000, so this
    // one is refused.
    promote("q1");
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.layouts, (std::vector<std::string>{UnlockGameWidget::kDefaultPromoDialog}));
    EXPECT_EQ(lastBox().tag, UnlockGameWidget::kPromoTag);
    EXPECT_EQ(config().getUInt("quest_promo_last_show_q1"), 2000u);
    EXPECT_EQ(events.take(),
              (std::vector<std::string>{"event_common_send_stat_cstring STAT_GAME_PROMO_SHOWN q1"}));
    answer("right");
    // Answered, but still the same play session.
    promote("q1");
    EXPECT_EQ(services.boxes.size(), 1u);
    // The next play session begins.
    config().setUInt(cfgkey::social_net_session_begin, 3000);
    application_.setCurrentTime(3001);
    promote("q1");
    EXPECT_EQ(services.boxes.size(), 2u);

    // A missing layout file: nothing, and no stamp.
    setParams("q2", "{\"game\":\"q2\",\"sellMode\":[\"f2p\"],\"promoDialog\":\"message_box/none.xml\"}");
    // Closes the advertisement still open, so that the missing file is what keeps the next one
    // from showing.
    answer("right");
    promote("q2");
    EXPECT_EQ(services.boxes.size(), 2u);
    EXPECT_FALSE(config().hasKey("quest_promo_last_show_q2"));
}

TEST_F(UnlockGameWidgetTest, ConfirmedAdvertisementPlaysAfterTheUnlock)
{
    mana().add(300, false);
    promote("q1");
    answer("left");
    ASSERT_EQ(services.boxes.size(), 2u);
    // Confirming the advertisement does not charge yet. It opens the normal offer, with the promo
    // text in place of the unlock text.
    EXPECT_EQ(lastBox().text, "PROMO_MSG\nBUY_MSG");
    EXPECT_TRUE(widget().isPlayAfterUnlock());
    answer("left");
    EXPECT_TRUE(flow().isUnlocked("q1"));
    // The wish to play is carried out once the unlock is paid for, and is then cleared so that a
    // later unlock does not start a game.
    EXPECT_EQ(commands.take(), (std::vector<std::string>{"play_episode q1"}));
    EXPECT_FALSE(widget().isPlayAfterUnlock());
}

TEST_F(UnlockGameWidgetTest, NoToTheAdvertisedOfferClearsThePlay)
{
    mana().add(300, false);
    promote("q1");
    answer("left");
    // Refuses the offer, not the advertisement; the wish to play noted by the first answer has to
    // go with it.
    answer("right");
    EXPECT_FALSE(widget().isPlayAfterUnlock());
    EXPECT_FALSE(widget().isPromoPending());
    tap("q1");
    EXPECT_EQ(lastBox().text, "UNLOCK_MSG\nBUY_MSG");
    answer("left");
    EXPECT_TRUE(flow().isUnlocked("q1"));
    // This unlock came from a plain tap, so no play command may be left over from the refused
    // offer.
    EXPECT_TRUE(commands.take().empty());
}

TEST_F(UnlockGameWidgetTest, OfferAnsweredAfterTheGameFlowReloaded)
{
    mana().add(300, false);
    tap("q1");
    flow().reload();
    setParams("q1", kParams);
    // The box was opened before the reload and holds its delegate weakly. The answer arrives only
    // because the flow kept the widget, and it must then act on the reloaded game.
    answer("left");
    EXPECT_TRUE(flow().isUnlocked("q1"));
    EXPECT_EQ(mana().getAmount(), 10u);
}

} // namespace
