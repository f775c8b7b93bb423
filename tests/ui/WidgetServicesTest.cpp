// The toolkit's questions to the program go through the installed services
// table: what the widgets do with a test's answers, and that without a table
// every widget keeps to its answer for "no program".
#include "support/NullWidgetServices.h"
#include "support/ScopedWidgetServices.h"
#include "types/ofPoint.h"
#include "types/ofRectangle.h"
#include "ui/JButton.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Widget.h"
#include "ui/WidgetArrange.h"
#include "ui/WidgetXmlSymbolResolver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Answers the offer questions from its sets, records taps, and shows a screen.
class OfferServices : public NullWidgetServices {
public:
    bool hasRunningOffers() const override { return running; }
    bool isStarterKitOffered() const override { return starterKit; }
    std::string getInAppKeyOfStoreId(const std::string& storeId) const override
    {
        return storeId == "mana200" ? "inapp9" : std::string();
    }
    bool hasInAppBonus(const std::string& key) const override { return bonus.count(key) != 0; }
    Widget* getCurrentScreen() const override { return screen; }
    void tapScreen(const ofPoint& point) override { taps.push_back(point); }

    bool running = false;
    bool starterKit = false;
    std::set<std::string> bonus;
    Widget* screen = nullptr;
    std::vector<ofPoint> taps;
};

template <class T>
T* adopt(Widget& parent, T* child)
{
    child->setOwnedByParent(true);
    parent.addChild(child, 0, true);
    return child;
}

// A slot of an offer row: a child "is_action" and a child "default".
Widget* addSlot(Widget& parent, const std::string& name)
{
    Widget* slot = adopt(parent, new Widget(name));
    adopt(*slot, new Widget("is_action"))->setFrame(ofRectangle(0, 0, 10, 10));
    adopt(*slot, new Widget("default"))->setFrame(ofRectangle(0, 0, 10, 10));
    return slot;
}

std::string shows(Widget& slot)
{
    bool action = slot.findChild("is_action", false)->isVisible();
    bool plain = slot.findChild("default", false)->isVisible();
    return std::string(action ? "is_action" : "") + (plain ? "default" : "");
}

} // namespace

TEST(WidgetServices, OfferSlotsAndSymbolsTakeTheInstalledAnswers)
{
    OfferServices services;
    ScopedWidgetServices installed(&services);

    Widget root;
    auto* arrange = adopt(root, new WidgetArrange());
    arrange->setContainerName("offers");
    Widget* offers = adopt(root, new Widget("offers"));
    offers->setFrame(ofRectangle(0, 0, 100, 10));
    Widget* kit = addSlot(*offers, "inappStarterKit");
    Widget* standIn = addSlot(*kit, "inapp9");
    Widget* plain = addSlot(*offers, "inapp1");

    struct Case {
        bool starterKit;
        std::set<std::string> bonus;
        const char* kit;
        const char* standIn;
        const char* plain;
    };
    const Case cases[] = {
        // Off offer: the stand-in's key ("mana200" is "inapp9") marks the child of that name.
        {false, {"inapp9"}, "is_actiondefault", "is_action", "default"},
        {false, {"inappStarterKit", "inapp1"}, "is_actiondefault", "default", "is_action"},
        // On offer: the slot stands for itself.
        {true, {"inappStarterKit"}, "is_action", "is_actiondefault", "default"},
        {true, {"inapp9"}, "default", "is_actiondefault", "default"},
    };
    for (const Case& c : cases) {
        for (Widget* slot : {kit, standIn, plain}) {
            slot->findChild("is_action", false)->setVisible(true);
            slot->findChild("default", false)->setVisible(true);
        }
        services.starterKit = c.starterKit;
        services.bonus = c.bonus;
        arrange->arrange();
        EXPECT_EQ(shows(*kit), c.kit) << c.starterKit;
        EXPECT_EQ(shows(*standIn), c.standIn) << c.starterKit;
        EXPECT_EQ(shows(*plain), c.plain) << c.starterKit;
    }

    WidgetXmlSymbolResolver resolver;
    EXPECT_EQ(resolver.resolve("$offers.doWeHaveOffers"), "false");
    services.running = true;
    EXPECT_EQ(resolver.resolve("$offers.doWeHaveOffers"), "true");
    // No configuration answered: a configuration symbol reads empty.
    EXPECT_EQ(resolver.resolve("$config.anything"), "");
}

TEST(WidgetServices, ATapOnTheCurrentScreenIsTheProgramsTouch)
{
    OfferServices services;
    ScopedWidgetServices installed(&services);
    Widget screen("screen");
    Widget* button = adopt(screen, new Widget("button"));
    button->setFrame(ofRectangle(100, 50, 40, 20));

    // Not on the current screen: nothing reaches the program.
    button->performTap();
    EXPECT_TRUE(services.taps.empty());

    services.screen = &screen;
    button->performTap();
    ASSERT_EQ(services.taps.size(), 1u);
    EXPECT_EQ(services.taps[0], ofPoint(120, 60, 0));
}

TEST(WidgetServices, WithoutATableWidgetsAnswerAsWithoutAProgram)
{
    ScopedWidgetServices none(nullptr);
    ASSERT_EQ(WidgetServices::instance(), nullptr);
    ASSERT_EQ(ServiceHooks::instance(), nullptr);

    // No sound, no messages, no last touch, no fonts, no symbols: nothing breaks.
    JButton button("b");
    button.setClickSound("click");
    button.performClick();
    ScrollView list("list");
    EXPECT_FALSE(list.scrollWheel(ofPoint(0, 5, 0)));
    Label label("l");
    label.setFont("any");
    EXPECT_EQ(label.getFont(), nullptr);
    WidgetXmlSymbolResolver resolver;
    EXPECT_EQ(resolver.resolve("$config.key"), "");
    EXPECT_EQ(resolver.resolve("$offers.doWeHaveOffers"), "false");
    EXPECT_EQ(WidgetServices::imageCache(), nullptr);
}
