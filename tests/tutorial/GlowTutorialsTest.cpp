/*
 * Tests when the glow tutorials count the light running out, when and where the shop arrow
 * appears, and how the groups screen and dialogs are handled. GlowWorld fixes the product and
 * light settings, and each table case builds its own world. The end count links the first two
 * tests: drops of the light raise it, and the shop arrow needs it to be exactly 1 and moves it to
 * 2.
 */
#include "TutorialTestSupport.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "model/GameFlow.h"
#include "model/GlowEndCount.h"
#include "tutorial/GlowTutorialOne.h"
#include "tutorial/GlowTutorialSetup.h"
#include "tutorial/GlowTutorialThree.h"
#include "tutorial/GlowTutorialTwoAHalf.h"
#include "ui/Dialog.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tutorialtest::TutorialWorld;

namespace {

struct GlowWorld : TutorialWorld {
    GlowWorld(int gameType, const char* shortId)
    {
        world.env.device().gameType = gameType;
        world.env.device().shortGameId = shortId;
        world.config().setUInt(cfgkey::lightpower_max_power, 10);
        // Goes with the item name "light2" that the shop and the goods file below use.
        world.config().setUInt(cfgkey::initgame_params_light_type, 2);
    }
    // A shop screen with the light item, the tutorial added, then shown.
    Widget& showShop()
    {
        Layout& shop = makeScreen("Shop");
        Widget& item = addWidget(shop, "light2", ofRectangle(600, 300, 200, 80));
        addGlowTutorialToShop(&shop);
        // The tutorial is looked up rather than assumed, since a product other than "zo" gets
        // none. didAppear() is called by hand in place of a real showing of the screen.
        if (Widget* tutorial = shop.findChild(GlowTutorialTwoAHalf::kName, false))
            tutorial->didAppear();
        return item;
    }
    // Null when there is no layout or when the shop was given no tutorial.
    GlowTutorialTwoAHalf* shopTutorial()
    {
        return layout != nullptr ? layout->findChildAs<GlowTutorialTwoAHalf>(GlowTutorialTwoAHalf::kName, false)
                                 : nullptr;
    }
};

} // namespace

TEST(GlowTutorials, LightRunningOutCountsOncePerDrop)
{
    struct Case {
        int gameType;
        bool enabled;
        uint64_t count;
    };
    // Only game type 16 with the setting enabled counts; turning off either one keeps the count at
    // 0.
    const Case cases[] = {{16, true, 2}, {16, false, 0}, {4, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameType);
        GlowWorld w(c.gameType, "zo");
        w.world.config().setBool(cfgkey::glow_tutorial_enable, c.enabled);
        GameFlow& flow = w.world.flow();
        // Power goes 5, 0, 0, 3, 0. The fall from 5 counts one, the repeated 0 nothing, and the
        // fall from 3 the second, which gives 2.
        flow.setLightPower(5);
        flow.setLightPower(0);
        flow.setLightPower(0);
        flow.setLightPower(3);
        flow.setLightPower(0);
        EXPECT_EQ(getGlowEndCount(), c.count);
    }
}

TEST(GlowTutorials, TheShopPointsAtTheLightItemOnce)
{
    struct Case {
        const char* what;
        int gameType;
        const char* shortId;
        uint64_t count;
        bool switchedOff;
        bool landscape;
        bool arrow;
    };
    // Each later row changes one value of the first, so a failing row names the condition at
    // fault. The arrow needs type 16, "zo", a count of exactly 1 and the switch unset; orientation
    // only alters its look and place.
    const Case cases[] = {
        {"landscape", 16, "zo", 1, false, true, true},
        {"portrait", 16, "zo", 1, false, false, true},
        {"paid", 4, "zo", 1, false, true, false},
        {"another product", 16, "zz", 1, false, true, false},
        {"count 2", 16, "zo", 2, false, true, false},
        {"count 0", 16, "zo", 0, false, true, false},
        {"switched off", 16, "zo", 1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlowWorld w(c.gameType, c.shortId);
        w.world.env.setLandscape(c.landscape);
        w.world.config().setUInt("glow_end_count", c.count);
        w.world.config().setBool("glow_tutorial_two_a_half", c.switchedOff);
        Widget& item = w.showShop();
        GlowTutorialTwoAHalf* tutorial = w.shopTutorial();
        // The product alone decides whether the tutorial is added; the other conditions only hold
        // back its arrow.
        ASSERT_EQ(tutorial != nullptr, std::string(c.shortId) == "zo");
        TutorialArrow* arrow = tutorial != nullptr ? tutorial->getPopup().findArrow("arrow_goal") : nullptr;
        EXPECT_EQ(arrow != nullptr, c.arrow);
        // Showing the arrow moves the count from 1 to 2; without an arrow the count must stay
        // untouched.
        EXPECT_EQ(getGlowEndCount(), c.arrow ? 2u : c.count);
        if (arrow == nullptr)
            continue;
        EXPECT_EQ(arrow->getTextKey(), "TUT_GLOW_END_SECOND_SHOP");
        if (c.landscape) {
            EXPECT_EQ(arrow->getParent(), w.layout.get());
            EXPECT_EQ(arrow->getXmlFile(), "tutorial/tutorial_arrow_right.xml");
            // The parent is the whole layout, so this is a screen position: the item's centre 600
            // + 100 = 700, less 200 / 2.2, about 609.1.
            EXPECT_NEAR(arrow->getBasePosition().x, 700 - 200 / 2.2, 1e-2);
        } else {
            EXPECT_EQ(arrow->getParent(), &item);
            EXPECT_EQ(arrow->getXmlFile(), "tutorial/tutorial_arrow_down_left.xml");
            // The parent is the item itself, so positions count from its corner: half its width,
            // 100, less 120 is -20, and half its height, 40, less 80 / 2.2 is about 3.6.
            EXPECT_NEAR(arrow->getBasePosition().x, 100 - 120, 1e-2);
            EXPECT_NEAR(arrow->getBasePosition().y, 40 - 80 / 2.2, 1e-2);
        }
        // Shown again: the count is 2 now, no second arrow.
        tutorial->didAppear();
        EXPECT_EQ(getGlowEndCount(), 2u);
        sendNamedEvent(kEventShopItemClick);
        // The click only marks the arrow for removal, so the pointer can still be read here, while
        // the popup has already let go of it.
        EXPECT_TRUE(arrow->isMarkedForRemoval());
        EXPECT_EQ(tutorial->getPopup().findArrow("arrow_goal"), nullptr);
    }
}

TEST(GlowTutorials, GroupsScreensGetTheirTutorialsOnce)
{
    for (const char* shortId : {"zo", "zz"}) {
        GlowWorld w(16, shortId);
        Layout& screen = w.makeScreen("Groups");
        addGlowTutorialsToGroupsScreen(&screen);
        // The repeated call must add no second pair, and a null screen must be accepted.
        addGlowTutorialsToGroupsScreen(&screen);
        addGlowTutorialsToGroupsScreen(nullptr);
        size_t ones = 0, threes = 0;
        for (Widget* child : screen.getChildren()) {
            // The comparison adds 1 for a match and 0 otherwise.
            ones += child->getName() == GlowTutorialOne::kName;
            threes += child->getName() == GlowTutorialThree::kName;
        }
        const size_t expected = std::string(shortId) == "zo" ? 1 : 0;
        EXPECT_EQ(ones, expected) << shortId;
        EXPECT_EQ(threes, expected) << shortId;
    }
}

namespace {

// Notes requested layout changes as "name param", so a test can show that none was asked for.
struct LayoutRecorder : tutorialtest::CurrentScreenServices {
    void changeLayout(const std::string& name, const std::string& param) override
    {
        changes.push_back(name + " " + param);
    }
    std::vector<std::string> changes;
};

} // namespace

TEST(GlowTutorials, OneFillsTheLightOutBoxThreeIgnoresOtherDialogs)
{
    GlowWorld w(16, "zo");
    LayoutRecorder layouts;
    Dialog dialog;
    auto* slot = new Widget("slot");
    // The test never deletes the slot or the label; both are marked as owned by the dialog they
    // are added to.
    slot->setOwnedByParent(true);
    dialog.addChild(slot, 0, true);
    auto* power = new Label();
    power->setName("power");
    power->setOwnedByParent(true);
    dialog.addChild(power, 0, true);
    // Gives "light2" an icon, which the tutorial is expected to place in the slot as a child named
    // "icon".
    w.world.env.dir().write("goods/commodities.xml",
                            "<Commodities><Commodity name=\"light2\" icon=\"shop/light.png\"/></Commodities>");
    w.world.goods().loadFolder(w.world.env.dir().file("goods"));

    GlowTutorialOne one;
    one.dialogWillShow(&dialog, 0);
    EXPECT_EQ(power->getText(), "0%");
    // The percentage must be literal text, not a key to look up in the string tables.
    EXPECT_FALSE(power->isTextId());
    EXPECT_NE(slot->findChild("icon", false), nullptr);

    GlowTutorialThree three;
    three.dialogDidClose(&dialog, 0); // not a message box: result 0
    three.dialogDidClose(nullptr, 0);
    EXPECT_TRUE(layouts.changes.empty());
}
