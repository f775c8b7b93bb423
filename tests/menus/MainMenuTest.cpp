// The main menu: the six button names, the reward request of every
// appearance, the once-per-run offer or bonus box, no command and no
// did-appear.
#include "../screens/ScreensTestSupport.h"

#include "bonus/AutoOffers.h"
#include "bonus/MessageBoxShowInAppBonus.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "menus/LayoutMainMenu.h"
#include "online/Networking.h"
#include "ui/DialogManager.h"
#include "ui/JButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps each link it is asked to open in call order, so a test can check both that nothing was
// opened and which address was.
class MainMenuLinkDevice : public NullDevice {
public:
    void openLink(const std::string& link) override { links.push_back(link); }
    std::vector<std::string> links;
};

// "NAME DATA" for each event heard.
class Heard : public EventListener {
public:
    // Hears the listed names only, so an empty `lines` proves no more than that none of those
    // events was sent.
    explicit Heard(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            subscribe(name);
    }
    bool onEvent(const Event& event) override
    {
        std::string line = event.name;
        // Only list data is written out: a "collapse" event whose list holds "play" becomes
        // "collapse [play]".
        if (const std::vector<std::string>* list = event.data.list())
            for (const std::string& item : *list)
                line += " [" + item + "]";
        // The suffix appears when the sender is a Layout, so a compared line also checks that the
        // screen, not the button, sent the event.
        if (event.sender.object<Layout>() != nullptr)
            line += " (screen)";
        lines.push_back(line);
        return false;
    }
    std::vector<std::string> lines;
};

// A widget that counts the did-appear calls it receives.
class AppearCounter : public Widget {
public:
    AppearCounter() : Widget("counter") {}
    void didAppear() override
    {
        // Counts first and then passes the call on, so the base class still does its own work.
        ++count;
        Widget::didAppear();
    }
    int count = 0;
};

// Gives every test a fresh menu over a generated layout, with a recording device and real
// configuration and networking objects. The once-per-run flags live outside the menu object, so
// the fixture has to clear them itself.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = new MainMenuLinkDevice;
        Device::setInstance(device);
        // Both objects must exist before a test body runs: rewards() and the link test use the
        // returned pointers without a null check.
        env.application().createConfig();
        env.application().createNetworking();
        // These three flags outlive a test. They are cleared here and again in TearDown, so
        // neither an earlier test nor this one can decide whether a later menu offers anything.
        LayoutMainMenu::resetOfferShownForTests();
        AutoOffers::instance()->setLowManaOfferShownForTests(false);
        MessageBoxShowInAppBonus::setShouldShowForTests(false);
        std::string buttons;
        // "options" is the extra name: the menu has no action for it, which lets a test check that
        // such a button stays silent.
        for (const char* name : {"play", "update", "facebook", "twitter", "googleplus", "exit", "options"})
            buttons += std::string("<Button name=\"") + name + "\" width=\"40\" height=\"40\"/>";
        env.writeLayout("menu.xml", "<Layout>" + buttons + "<Widget name=\"panel\"/></Layout>");
        menu.setXmlFile("menu.xml");
    }
    void TearDown() override
    {
        LayoutMainMenu::resetOfferShownForTests();
        AutoOffers::instance()->setLowManaOfferShownForTests(false);
        MessageBoxShowInAppBonus::setShouldShowForTests(false);
    }
    // Runs one full appearance in the order the menu expects. The reward request and the offer
    // belong to willAppear, as the rebuilt menu at the end shows by calling that alone.
    void appear()
    {
        menu.willAppear();
        menu.didAppear();
    }
    // A running total for the test's networking object, not the number since the last call.
    uint64_t rewards() { return env.application().getNetworking()->getRewardRequestCount(); }
    size_t queuedBoxes() { return env.application().getDialogManager()->getQueuedCount(); }

    ScreensEnvironment env;
    MainMenuLinkDevice* device = nullptr;
    LayoutMainMenu menu;
};

TEST_F(MainMenuTest, ButtonNamesSendTheirEventsAndCommandsAreNeverAnswered)
{
    appear();
    // Added after the first appearance, so its count covers only the direct didAppear call at the
    // end of the test. The panel owns it from here on, so the test doesn't delete it.
    auto* counter = new AppearCounter;
    counter->setOwnedByParent(true);
    menu.findChild("panel", false)->addChild(counter, 0, true);
    Heard heard({"collapse", "event_facebook_click", "event_twitter_click", "event_googleplus_click",
                 "event_application_exit"});
    struct Case {
        const char* button;
        const char* event;
    };
    // A null event means that none of the subscribed events may be heard. "update" belongs there
    // because it acts through a link, not an event.
    for (const Case& c : {Case{"play", "collapse [play] (screen)"}, Case{"facebook", "event_facebook_click (screen)"},
                          Case{"twitter", "event_twitter_click (screen)"},
                          Case{"googleplus", "event_googleplus_click (screen)"},
                          Case{"exit", "event_application_exit (screen)"}, Case{"options", nullptr},
                          Case{"update", nullptr}}) {
        heard.lines.clear();
        menu.findChildAs<JButton>(c.button, false)->performClick();
        if (c.event != nullptr) {
            EXPECT_EQ(heard.lines, std::vector<std::string>{c.event}) << c.button;
        } else {
            EXPECT_TRUE(heard.lines.empty()) << c.button;
        }
    }
    // A null button must be tolerated and do nothing.
    menu.buttonClicked(nullptr);
    // "update" opens the link only when one is configured.
    EXPECT_TRUE(device->links.empty());
    env.application().getConfig()->setString("social_net_update_url", "https://example.org/update");
    menu.findChildAs<JButton>("update", false)->performClick();
    EXPECT_EQ(device->links, std::vector<std::string>{"https://example.org/update"});

    // Even "play", which is also a button name, is refused as a command word.
    for (const char* word : {"play", "layout", "main_game", ""})
        EXPECT_FALSE(menu.handleCommand(word, {"x"})) << word;
    // The menu keeps didAppear to itself: the counter inside the panel stays at 0.
    menu.didAppear();
    EXPECT_EQ(counter->count, 0);
}

TEST_F(MainMenuTest, ARunningOfferShowsOnceAndTakesThePlaceOfTheBonusBox)
{
    // Both the offer and the bonus box are due, so the empty queue below shows that the offer
    // wins.
    AutoOffers::instance()->setLowManaOfferShownForTests(true);
    MessageBoxShowInAppBonus::setShouldShowForTests(true);
    appear();
    EXPECT_TRUE(LayoutMainMenu::isOfferShown());
    EXPECT_EQ(queuedBoxes(), 0u);
    EXPECT_EQ(rewards(), 1u);
    // Two more appearances bring the rewards from 1 to 3, while the bonus box, still due, stays
    // away because the offer has used up the run's one turn.
    for (int i = 0; i < 2; ++i)
        appear();
    EXPECT_EQ(queuedBoxes(), 0u);
    EXPECT_EQ(rewards(), 3u);
}

TEST_F(MainMenuTest, ABonusBoxDueLaterShowsOnceAtTheNextAppearance)
{
    // With nothing due, the appearance leaves the flag unset, so a later one may still offer.
    appear();
    EXPECT_FALSE(LayoutMainMenu::isOfferShown());
    EXPECT_EQ(queuedBoxes(), 0u);
    MessageBoxShowInAppBonus::setShouldShowForTests(true);
    appear();
    EXPECT_TRUE(LayoutMainMenu::isOfferShown());
    EXPECT_EQ(queuedBoxes(), 1u);
    appear();
    EXPECT_EQ(queuedBoxes(), 1u);
    EXPECT_EQ(rewards(), 3u);
    // A menu built again after a purge does not offer again.
    LayoutMainMenu rebuilt;
    // The flag belongs to the class, so a new object finds it set and queues nothing. The reward
    // request has no such limit and rises from 3 to 4.
    rebuilt.willAppear();
    EXPECT_EQ(queuedBoxes(), 1u);
    EXPECT_EQ(rewards(), 4u);
}

} // namespace
