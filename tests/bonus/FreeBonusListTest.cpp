// The free bonus list over a fixture shop screen: which entries take slots
// and in what order, the plain entries' taps (checked, timed, one-time,
// server), the connection-error box, and the icons it gives back.
#include "BonusTestSupport.h"

#include "ads/InstallGamePromo.h"
#include "bonus/BonusHandlerInstalledGame.h"
#include "bonus/BonusScrollList.h"
#include "bonus/ShopBonusMessageBox.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "ui/JButton.h"
#include "ui/Label.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>

using namespace bonustest;

namespace {

// One shop row, 90 high and placed 100 below the one before it, so slot 2 starts at y 200. The row
// is named free0, free1 and so on, which is how shown() and tap() find it again.
std::string slot(int i)
{
    return "<Widget name=\"free" + std::to_string(i) +
           "\" y=\"" + std::to_string(i * 100) + "\" width=\"300\" height=\"90\"><BonusPackWidget name=\"box\">"
           "<Widget name=\"small\"><Text name=\"mana\"/><Image name=\"img_abox\"/></Widget></BonusPackWidget>"
           "<Text name=\"price\"/><Text name=\"desc\"/><Image name=\"free_icon\"/>"
           "<Button name=\"btn\" width=\"40\" height=\"40\"/></Widget>";
}

// The list reaches its slots and its show button by the names given in container and show_btn, so
// these must match the widgets above. With three slots, no case can expect more than three rows.
// ICON_SUBSCRIBE names the picture whose references the icon test counts.
const std::string kShop = "<Layout><Widget name=\"slots\" width=\"300\" height=\"400\">" + slot(0) + slot(1) + slot(2) +
                          "<Image name=\"stub_image\"/></Widget>"
                          "<Button name=\"show\" width=\"40\" height=\"40\"/>"
                          "<BonusList name=\"list\" container=\"slots\" show_btn=\"show\">"
                          "<Properties><Property key=\"ICON_SUBSCRIBE\">icons/hint1.png</Property></Properties>"
                          "</BonusList></Layout>";

// A promotion that can take a slot. Its gameName is what the row's "desc" label shows, so the
// tests expect "Seventh" there, and shopIcon names the file that SetUp() writes under documents.
PromoSlotItem readyPromo()
{
    PromoSlotItem item;
    item.platform = "ios";
    item.store = "appstore";
    item.gameType = "free";
    item.gameId = "7";
    item.gamePlatformId = "scheme7";
    item.gameManaReward = 70;
    item.hasManaReward = true;
    item.gameName = "Seventh";
    item.shopIcon = "icon7.png";
    return item;
}

class FreeBonusListTest : public ::testing::Test {
protected:
    // Only prepares files and pictures. The program is not started here, because each test has its
    // own entries and they must be in the presets before env.start(); start() does that part.
    void SetUp() override
    {
        env.writeLayout("layouts.xml", "<Layouts><Layout name=\"MainMenu\" xml=\"m.xml\"/>"
                                       "<Layout name=\"Shop\" xml=\"shop.xml\"/></Layouts>");
        env.writeLayout("shop.xml", kShop);
        env.writeLayout(ShopBonusMessageBox::kDefaultLayoutFile, "<Dialog name=\"b\"/>");
        env.writeLayout("message_box/message_box.xml",
                        "<Dialog name=\"m\"><Text name=\"message\"/><Button name=\"left\"/><Button name=\"right\"/></Dialog>");
        env.dir().write("documents/icon7.png", "x");
        env.app().getImageManager()->addImage("shop_money/sign_viewads.png", std::make_unique<SizedImage>(8, 8));
        env.app().getImageManager()->addImage("shop_money/energy_slot_free.png", std::make_unique<SizedImage>(8, 8));
    }
    // The promotion object is one instance for the whole process, so its items would reach the
    // next test. The search runs after the clearing and so works on an empty list.
    void TearDown() override
    {
        InstallGamePromo::instance().setItems({});
        findOfferedGame();
    }
    // Call it once, before find(), shown() or tap(). ASSERT_NE needs a function that returns
    // nothing, so the list is handed over through the field.
    void start(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        env.presets = entries;
        env.start();
        env.changeScreen("Shop");
        list = dynamic_cast<BonusScrollList*>(env.app().getCurrentLayout()->findChild("list", true));
        ASSERT_NE(list, nullptr);
    }
    // Searches the screen that is current now, at any depth, so the result depends on the last
    // changeScreen(). It gives null when the name is not there.
    Widget* find(const std::string& name) { return env.app().getCurrentLayout()->findChild(name, true); }
    // The "desc" keys of the shown slots, in slot order.
    std::vector<std::string> shown()
    {
        // Hidden and missing rows are skipped, so a position in the result equals a slot number
        // only while the shown slots have no gap before them.
        std::vector<std::string> rows;
        for (int i = 0; i < 3; ++i) {
            Widget* row = find("free" + std::to_string(i));
            if (row != nullptr && row->isVisible())
                rows.push_back(row->findChildAs<Label>("desc", true)->getText());
        }
        return rows;
    }
    void tap(int row)
    {
        // Calls the list's handler directly instead of sending a click through the screen. The row
        // is a slot number, not the number in the entry's key: once an entry leaves, the same
        // number means another entry.
        list->buttonClicked(find("free" + std::to_string(row))->findChildAs<JButton>("btn", true));
    }
    // Closes the boxes the taps brought and lets the screen come again.
    void settle()
    {
        // A dismissed box can make room for the next one, so this goes round up to five times.
        // Each round gives a box 20 frames to appear, and the last 20 frames after the loop let
        // the final dismissal finish.
        for (int i = 0; i < 5; ++i) {
            env.frames(20);
            if (Dialog* dialog = env.shownDialog())
                dialog->dismiss();
        }
        env.frames(20);
    }

    BonusEnvironment env;
    // Belongs to the layout, not to the fixture. Null means that start() has not run yet, which
    // the table test uses to start only once.
    BonusScrollList* list = nullptr;
};

TEST_F(FreeBonusListTest, WhichEntriesTakeSlots)
{
    // One round of the table. Its config is written before the screen is entered and erased
    // afterwards. Empty rows also mean that the stub picture shows, the show button hides and the
    // empty event is sent.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> config;
        bool promotion;
        bool mail;
        std::vector<std::string> rows;
        bool facebook = false;  // a login service: the device offers Facebook
    };
    // The inside of an entry without its braces, so that a case can add its own uri before closing
    // it.
    const std::string plain = "\"type\":\"link\",\"action\":\"timed\",\"id\":\"like_pack\"";
    // Entry 0 is emptied to keep the default entry out. Of the other four, two depend on Facebook
    // login and two do not, so without a login service exactly entries 2 and 4 remain.
    const std::vector<std::pair<std::string, std::string>> social = {
        {"shop_bonus_0", ""},
        {"shop_bonus_1", "{\"type\":\"facebook\",\"action\":\"checked\",\"uri\":\"fb_page\"}"},
        {"shop_bonus_2", "{\"type\":\"gplus\",\"action\":\"checked\",\"uri\":\"googleplus\"}"},
        {"shop_bonus_3", "{\"type\":\"connect\",\"action\":\"checked\",\"uri\":\"facebook\"}"},
        {"shop_bonus_4", "{\"type\":\"page\",\"action\":\"timed\",\"uri\":\"facebook\"}"}};
    // Number order means 9 before 10, although "shop_bonus_10" sorts before "shop_bonus_9" as
    // text. A subscription takes its description from its class, not from its type "custom", and
    // needs mail on the device. In the no gap case entry 2 gets no slot, so entry 3 moves up into
    // slot 1. The last case has its own three entries, so each of them finds a slot.
    const Case cases[] = {
        {"defaults, a ready promotion", {}, true, true, {"Seventh"}},
        {"defaults, none", {}, false, true, {}},
        {"number order",
         {{"shop_bonus_0", ""}, {"shop_bonus_10", "{" + plain + ",\"uri\":\"ten\"}"}, {"shop_bonus_9", "{\"type\":\"nine\"}"}},
         false, true, {"SHOP_BONUS_DESC_NINE", "SHOP_BONUS_DESC_LINK"}},
        {"subscription without mail",
         {{"shop_bonus_0", ""}, {"shop_bonus_1", "{\"class\":\"bonus_subscribe\",\"type\":\"custom\"}"}},
         false, false, {}},
        {"subscription with mail",
         {{"shop_bonus_0", ""}, {"shop_bonus_1", "{\"class\":\"bonus_subscribe\",\"type\":\"custom\"}"}},
         false, true, {"SHOP_BONUS_DESC_SUBSCRIBE"}},
        {"no gap",
         {{"shop_bonus_1", "{\"type\":\"one\"}"}, {"shop_bonus_2", "{\"class\":\"nothing\",\"type\":\"Custom\"}"},
          {"shop_bonus_3", "{\"type\":\"two\"}"}},
         false, true, {"SHOP_BONUS_DESC_ONE", "SHOP_BONUS_DESC_TWO"}},
        // A like checked through Facebook, or a connection to it, needs a
        // login service; a plain visit of the page does not.
        {"Facebook without a login service", social, false, true, {"SHOP_BONUS_DESC_GPLUS", "SHOP_BONUS_DESC_PAGE"}},
        {"Facebook with a login service",
         {{"shop_bonus_0", ""},
          {"shop_bonus_1", "{\"type\":\"facebook\",\"action\":\"checked\",\"uri\":\"fb_page\"}"},
          {"shop_bonus_2", "{\"type\":\"page\",\"action\":\"timed\",\"uri\":\"facebook\"}"},
          {"shop_bonus_3", "{\"type\":\"connect\",\"action\":\"checked\",\"uri\":\"facebook\"}"}},
         false, true, {"SHOP_BONUS_DESC_FACEBOOK", "SHOP_BONUS_DESC_PAGE", "SHOP_BONUS_DESC_CONNECT"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BonusEnvironment* old = nullptr;
        (void)old;
        // Set in every round, also to an empty list, because the promotion of the first case would
        // otherwise stay for the later ones.
        InstallGamePromo::instance().setItems(c.promotion ? std::vector<PromoSlotItem>{readyPromo()}
                                                          : std::vector<PromoSlotItem>{});
        env.device().mail = c.mail;
        env.device().facebook = c.facebook;
        for (const auto& [key, value] : c.config)
            env.config().setString(key, value);
        // The program starts in the first round only and all cases share it. That case has an
        // empty config, so nothing is written before the start.
        if (list == nullptr)
            start({});
        // Made after start(), which already enters the shop once, so that only the entry below is
        // counted.
        EventLog empty({kBonusscrolllistEmpty});
        // The shop is already the current screen, so it has to be left first; entering it again
        // makes the list read the changed config.
        env.changeScreen("MainMenu");
        env.changeScreen("Shop");
        EXPECT_EQ(shown(), c.rows);
        EXPECT_EQ(find("stub_image")->isVisible(), c.rows.empty());
        EXPECT_EQ(find("show")->isVisible(), !c.rows.empty());
        EXPECT_EQ(empty.count(kBonusscrolllistEmpty), c.rows.empty() ? 1u : 0u);
        // Without this the emptied shop_bonus_0 or a high number such as shop_bonus_10 would still
        // be there in the next case.
        for (const auto& [key, value] : c.config)
            env.config().erase(key);
    }
}

TEST_F(FreeBonusListTest, TimedAndOneTimeEntries)
{
    start({{"shop_bonus_0", ""},
           {"shop_bonus_1", "{\"type\":\"link\",\"action\":\"timed\",\"timeout\":3600,\"uri\":\"https://a.test\","
                            "\"id\":\"like_pack\"}"},
           {"shop_bonus_2", "{\"type\":\"page\",\"action\":\"open\",\"uri\":\"https://b.test\",\"id\":\"day1_pack\"}"},
           {"shop_bonus_3", "{\"class\":\"web\",\"type\":\"srv\",\"action\":\"server\",\"uri\":\"https://c.test\","
                            "\"id\":\"day3_pack\"}"}});
    ASSERT_EQ(shown().size(), 3u);
    // The amounts below are checked as gains over this value, so the goods' starting amount does
    // not matter.
    uint64_t mana = env.good("mana").getAmount();
    EventLog clicks({kEventInappOfferClick});
    const int64_t t = BonusEnvironment::kNow;
    tap(0);
    // Checked before any frame runs: a timed entry is completed by the tap itself, which stores
    // the time, gives the 30 mana of like_pack and marks the pack with its source.
    EXPECT_EQ(env.config().getString("shop_bonus_1_state"), "completed");
    EXPECT_EQ(env.config().getUInt("shop_bonus_1_last_use"), static_cast<uint64_t>(t));
    EXPECT_EQ(env.good("mana").getAmount(), mana + 30);
    EXPECT_EQ(env.pack("like_pack").stat, "shop_bonus_timed");
    settle();
    // The used entry is gone and the others have moved up, so slot 0 now holds shop_bonus_2 and
    // slot 1 holds shop_bonus_3.
    EXPECT_EQ(shown(), (std::vector<std::string>{"SHOP_BONUS_DESC_PAGE", "SHOP_BONUS_DESC_SRV"}));

    // This taps the server entry first, and the tap on slot 0 then reaches the page entry. That is
    // why c.test comes before b.test in the links and clicks below.
    tap(1);
    settle();
    tap(0);
    settle();
    EXPECT_EQ(env.config().getString("shop_bonus_3_state"), "completed");
    // 30 from the timed entry, and 50 from the other two together.
    EXPECT_EQ(env.good("mana").getAmount(), mana + 30 + 50);
    EXPECT_EQ(env.device().links, (std::vector<std::string>{"https://a.test", "https://c.test", "https://b.test"}));
    // The entry of class "web" reports its address with "web_" in front, the plain entries report
    // it bare.
    EXPECT_EQ(clicks.take(), (std::vector<std::string>{"event_inapp_offer_click object https://a.test",
                                                       "event_inapp_offer_click object web_https://c.test",
                                                       "event_inapp_offer_click object https://b.test"}));
    EXPECT_TRUE(shown().empty());

    // One second before the timeout of 3600 ends the entry is still hidden, and at exactly 3600 it
    // is back, so the limit itself counts as expired. The screen is entered again each time to
    // make the list check the clock.
    env.setWallClock(t + 3599);
    env.changeScreen("MainMenu");
    env.changeScreen("Shop");
    EXPECT_TRUE(shown().empty());
    env.setWallClock(t + 3600);
    env.changeScreen("MainMenu");
    env.changeScreen("Shop");
    EXPECT_EQ(shown(), (std::vector<std::string>{"SHOP_BONUS_DESC_LINK"}));
    // The return also clears the stored state and time, so the entry can be used like a new one.
    // The one-time and server entries stay away.
    EXPECT_EQ(env.config().getString("shop_bonus_1_state"), "");
    EXPECT_EQ(env.config().getUInt("shop_bonus_1_last_use"), 0u);
}

TEST_F(FreeBonusListTest, AFailedConnectionOffersToConnectAgain)
{
    start({{"shop_bonus_0", ""},
           {"shop_bonus_1", "{\"type\":\"gplus\",\"action\":\"checked\",\"uri\":\"googleplus\",\"id\":\"like_pack\"}"}});
    // Events of connections the list did not start do nothing.
    sendNamedEvent(kEventSocialNetConnectionFail, EventValue(), EventValue("googleplus"));
    // Gives a wrongly opened box time to appear before its absence is checked.
    env.frames(20);
    EXPECT_EQ(env.shownDialog(), nullptr);

    tap(0);
    // The tap alone does not complete a checked entry: it stays at "check" while the list waits
    // for the network named in its uri.
    EXPECT_EQ(env.config().getString("shop_bonus_1_state"), "check");
    EXPECT_TRUE(list->isWaitingForConnection());
    sendNamedEvent(kEventSocialNetConnectionFail, EventValue(), EventValue("googleplus"));
    // The waiting ends while the event is being sent, with no frame in between; the box needs the
    // frames that follow.
    EXPECT_FALSE(list->isWaitingForConnection());
    env.frames(20);
    auto* box = dynamic_cast<JMessageBox*>(env.shownDialog());
    ASSERT_NE(box, nullptr);
    env.click(box, "left");
    env.frames(20);
    // The left button starts the connection again, so the list waits once more and the entry is
    // still unconfirmed.
    EXPECT_TRUE(list->isWaitingForConnection());
    EXPECT_EQ(env.config().getString("shop_bonus_1_state"), "check");
}

TEST_F(FreeBonusListTest, IconsAreTakenOncePerKindAndGivenBack)
{
    InstallGamePromo::instance().setItems({readyPromo()});
    // shop_bonus_0 is left at its default, so the promotion takes the first slot and the two
    // subscriptions fill the other two.
    start({{"shop_bonus_1", "{\"type\":\"subscribe\"}"}, {"shop_bonus_2", "{\"type\":\"subscribe\"}"}});
    EXPECT_EQ(shown().size(), 3u);
    // SUBSCRIBE twice, VIEWOFFERS (the fallback picture) and the game's picture.
    EXPECT_EQ(list->getCachedIconCount(), 3u);
    // Two rows show this picture but the list holds it once. A count of two would mean one
    // reference per row.
    EXPECT_EQ(env.references("icons/hint1.png"), 1u);
    EXPECT_GE(env.references("shop_money/sign_viewads.png"), 1u);
    env.changeScreen("MainMenu");
    // The list is still alive after the screen is left, so the references must go on leaving and
    // not in its destructor.
    EXPECT_EQ(list->getCachedIconCount(), 0u);
    EXPECT_EQ(env.references("icons/hint1.png"), 0u);
    EXPECT_EQ(env.references("shop_money/sign_viewads.png"), 0u);
}

} // namespace
