// The box that tells about the top store product's bonus.
#include "BonusTestSupport.h"

#include "bonus/MessageBoxShowInAppBonus.h"
#include "shop/InAppManager.h"
#include "ui/Label.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>

using namespace bonustest;

namespace {

// Both variants start hidden, so a visible one was shown by the box. Each has its own
// "mana_amount", so that label must be looked up from the variant, not from the box. In "011" the
// texts lie one level deeper, which makes the search go down the tree.
const std::string kBoxLayout = "<Dialog name=\"inapp_bonus\" width=\"400\" height=\"300\">"
                               "<Widget name=\"001\" visible=\"0\"><Text name=\"mana_amount\"/></Widget>"
                               "<Widget name=\"011\" visible=\"0\"><Widget name=\"inner\">"
                               "<Text name=\"mana_amount\"/><Text name=\"mana_amount_shadow\"/>"
                               "<Text name=\"gray_time\"/></Widget>"
                               "<Button name=\"go\" width=\"40\" height=\"40\"/></Widget>"
                               "<Button name=\"middle\" y=\"200\" width=\"100\" height=\"40\"/>"
                               "<Button name=\"close\" x=\"360\" width=\"40\" height=\"40\"/></Dialog>";

class InAppBonusBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pack b10 holds mana and gray, while b9 and the starter pack hold mana only. The test of
        // the shown variant relies on this difference.
        env.writeGoods(kGoods + kPacks +
                       "<BonusPack name=\"b9\"><Commodity name=\"mana\" amount=\"100\"/></BonusPack>"
                       "<BonusPack name=\"b10\"><Commodity name=\"mana\" amount=\"500\"/>"
                       "<Commodity name=\"gray\" amount=\"24\"/></BonusPack>"
                       "<BonusPack name=\"starterKitBonus\"><Commodity name=\"mana\" amount=\"50\"/></BonusPack>");
        env.writeLayout(MessageBoxShowInAppBonus::kLayoutFile, kBoxLayout);
        env.writeLayout("layouts.xml", "<Layouts><Layout name=\"MainMenu\" xml=\"m.xml\"/>"
                                       "<Layout name=\"ShopMoney\" xml=\"g.xml\"/></Layouts>");
        env.device().payments = true;
        // Each product names its pack in "bonus", and the packs are written above, before the
        // start. The last preset is the switch that the first test turns off and on.
        env.presets = {{"inapp9", "{\"id\":\"m9\",\"what\":\"mana200\",\"bonus\":\"b9\"}"},
                       {"inapp10", "{\"id\":\"m10\",\"what\":\"mana200\",\"bonus\":\"b10\"}"},
                       {"messagebox_inapp_bonus_show", "1"}};
        env.start();
    }
    // The flag is static and outlives the fixture, so it is put back for the next test.
    void TearDown() override { MessageBoxShowInAppBonus::setShouldShowForTests(false); }
    BonusEnvironment env;
};

TEST_F(InAppBonusBoxTest, OfferedOnlyWithProgressASwitchAndABonusPack)
{
    ASSERT_NE(MessageBoxShowInAppBonus::offeredPack(), nullptr);
    // The number decides, not the text: compared as strings, "inapp9" would come after "inapp10".
    EXPECT_EQ(MessageBoxShowInAppBonus::offeredPack()->name, "b10") << "inapp10 beats inapp9";
    struct Case {
        const char* store;
        bool enabled;
        int32_t opened;
        bool shown;
    };
    // Progress is enough from 8 on, and 7 is just too little. The other rows use 20, so progress
    // cannot be what refuses them. "mySTEAMstore" shows that the store name is searched for
    // "steam" anywhere and in any case.
    for (const Case& c : {Case{"IOS", true, 8, true}, Case{"IOS", true, 7, false}, Case{"Steam", true, 20, false},
                          Case{"mySTEAMstore", true, 20, false}, Case{"IOS", false, 20, false}}) {
        env.device().store = c.store;
        env.config().setBool("messagebox_inapp_bonus_show", c.enabled);
        EXPECT_EQ(MessageBoxShowInAppBonus::shouldShowAt(c.opened), c.shown) << c.store << " " << c.opened;
    }
    // The last case left the switch off, and with it off the checks below could not tell the two
    // packs apart. The store is still "IOS" from that case.
    env.config().setBool("messagebox_inapp_bonus_show", true);
    // The starter kit's pack ("tarter" in its name) wants more progress.
    env.config().setString("inapp10", "{\"id\":\"m10\",\"what\":\"mana200\",\"bonus\":\"starterKitBonus\"}");
    // The manager has to read the products again before the changed inapp10 counts.
    env.app().getInAppManager()->init();
    EXPECT_EQ(MessageBoxShowInAppBonus::offeredPack()->name, "starterKitBonus");
    // 10 would do for an ordinary pack, which needs 8, but not for this one; 15 is enough.
    EXPECT_FALSE(MessageBoxShowInAppBonus::shouldShowAt(10));
    EXPECT_TRUE(MessageBoxShowInAppBonus::shouldShowAt(15));
    // No manager: nothing to offer.
    env.app().setInAppManager(nullptr);
    // 20 was past both limits, so here it is the manager's absence that refuses.
    EXPECT_FALSE(MessageBoxShowInAppBonus::shouldShowAt(20));
    EXPECT_EQ(MessageBoxShowInAppBonus::offeredPack(), nullptr);
}

TEST_F(InAppBonusBoxTest, ShowsTheVariantOfThePackAndLeadsToTheBankButForClose)
{
    struct Case {
        const char* button;
        const char* screen;
    };
    // Only "close" leaves the player where he was. "go" sits inside the variant and "middle"
    // outside it, yet both lead to the bank.
    for (const Case& c : {Case{"close", "MainMenu"}, Case{"middle", "ShopMoney"}, Case{"go", "ShopMoney"}}) {
        // The round before may have ended in the bank, and the "close" case needs a known screen
        // to stay on.
        env.changeScreen("MainMenu");
        // The box lives on the stack while the program works with its address, so it must be off
        // the screen before the round ends. The check for no shown dialog below covers that.
        MessageBoxShowInAppBonus box;
        env.app().fillMessageBox(&box, nullptr, 0, "", "", "", false);
        env.frames(3);
        ASSERT_EQ(env.shownDialog(), &box);
        Widget* variant = box.findChild("011", true);
        ASSERT_NE(variant, nullptr);
        EXPECT_TRUE(variant->isVisible());
        EXPECT_FALSE(box.findChild("001", true)->isVisible());
        // The amount and its shadow are separate labels and must both get the 500 of b10.
        for (const char* name : {"mana_amount", "mana_amount_shadow"})
            EXPECT_EQ(variant->findChildAs<Label>(name, true)->getText(), "500");
        // The 24 of the pack's gray amount, written with an "h" behind it.
        EXPECT_EQ(variant->findChildAs<Label>("gray_time", true)->getText(), "24h");
        env.click(&box, c.button);
        // Time for the box to close and for the screen to change.
        env.frames(30);
        EXPECT_EQ(env.shownDialog(), nullptr) << c.button;
        EXPECT_EQ(env.app().getCurrentLayout()->getLayoutName(), c.screen) << c.button;
    }
}

} // namespace
