// The credits show: reaction and names panel alternating without end, taps,
// the names, the entries that add nothing, the restart, the product text,
// the feedback link, the banners switch and a layout without a stage.
#include "MenusTestSupport.h"

#include "core/Config.h"
#include "core/Device.h"
#include "menus/CreditsReaction.h"
#include "menus/CreditsStage.h"
#include "menus/LayoutCredits.h"
#include "online/Networking.h"
#include "screens/ElementImage.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

namespace {

// Records opened links instead of following them, and returns a fixed device id and short game id
// so that the product text can be predicted.
class LinkDevice : public NullDevice {
public:
    void openLink(const std::string& address) override { links.push_back(address); }
    std::string getUDID() override { return "udid"; }
    std::string getShortGameID() override { return "zo"; }
    std::vector<std::string> links;
};

const char* const kScreen = "<Layout>"
                            "<Widget name=\"stage\" x=\"100\" y=\"100\" width=\"400\" height=\"300\">"
                            "<Widget name=\"field\" x=\"50\" y=\"50\" width=\"300\" height=\"200\"/>"
                            "<Widget name=\"title\"/></Widget>"
                            "<Button name=\"feedback_please\" width=\"10\" height=\"10\"/>"
                            "<Text name=\"product_id\" font=\"test\" width=\"600\" height=\"20\"/>"
                            "<Widget name=\"game_banners\"/></Layout>";

// Writes the screen, an element list with Fire and Water, and a names panel with four labels, then
// creates the screen without showing it. Each test decides when it appears.
class CreditsTest : public ::testing::Test {
protected:
    CreditsTest() : bench({"credits_screen_whoosh"}) {}
    void SetUp() override
    {
        // The holder takes ownership, and the raw pointer is kept only so that tests can read the
        // recorded links.
        device = new LinkDevice;
        Device::setInstance(device);
        bench.env.addFont("test", 20);
        bench.env.writeLayout("credits.xml", kScreen);
        bench.env.writeLayout("credits/elements.xml",
                              "<Elements><Element group=\"Basic\">Fire</Element><Element group=\"Basic\">Water</Element>"
                              "</Elements>");
        std::string stage = "<Widget width=\"400\" height=\"300\">";
        for (int i = 1; i <= 4; ++i)
            stage += "<Text name=\"name" + std::to_string(i) + "\" font=\"test\" width=\"300\" height=\"20\"/>";
        bench.env.writeLayout("credits/stage.xml", stage + "</Widget>");
        screen = std::make_unique<LayoutCredits>();
        screen->setXmlFile("credits.xml");
    }
    // Advances the show by n steps of 20 ms, so 50 frames are one second.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            screen->update(JTime::fromMilliseconds(20));
    }
    Widget* stage() { return screen->findChild("stage", false); }
    // The kind of item is read from its type. With no current item the cast gives null, so both
    // this and showsStage are false.
    bool showsReaction() { return dynamic_cast<Credits::Reaction*>(screen->getCurrentItem()) != nullptr; }
    bool showsStage() { return dynamic_cast<Credits::Stage*>(screen->getCurrentItem()) != nullptr; }

    menustest::Bench bench;
    // Owned by the device holder.
    LinkDevice* device = nullptr;
    std::unique_ptr<LayoutCredits> screen;
};

TEST_F(CreditsTest, ReactionAndNamesAlternateWithoutEndAndATapEndsEither)
{
    screen->willAppear();
    // The entry with a false condition and the one without a second element add nothing.
    EXPECT_EQ(screen->getItemCount(), 2u);
    ASSERT_TRUE(showsReaction());
    EXPECT_EQ(screen->getCurrentItem()->getParent(), stage());
    EXPECT_EQ(bench.trace("sound"), (std::vector<std::string>{"credits_screen_whoosh"}));
    // A reaction is shown with the two elements that take part, so two of its children must be
    // element pictures.
    size_t images = 0;
    for (Widget* child : screen->getCurrentItem()->getChildren())
        images += dynamic_cast<ElementImage*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(images, 2u);
    EXPECT_FALSE(stage()->findChild("title", false)->isVisible());
    // 48 frames are 960 ms and the reaction is still there. Three more make 1020 ms and the names
    // have taken over, so a reaction lasts about one second.
    frames(48);
    EXPECT_TRUE(showsReaction());
    frames(3);
    ASSERT_TRUE(showsStage());
    const char* names[] = {"NAME_ONE", "NAME_TWO", "NAME_THREE", "NAME_FOUR"};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(screen->getCurrentItem()->findChildAs<Label>("name" + std::to_string(i), true)->getText(),
                  names[i - 1]);
    // Counted from the start this is 299 frames, or 5980 ms, and the names still show. At 302
    // frames, 6040 ms, the next reaction is there, so the names stay for about five seconds.
    frames(248);
    EXPECT_TRUE(showsStage());
    frames(3);
    EXPECT_TRUE(showsReaction());
    // A tap ends the current item, and the next one is checked after a single frame. The first
    // round goes from the reaction to the names, the second from the names back to the reaction.
    for (int round = 0; round < 2; ++round) {
        screen->getCurrentItem()->touchUp(ofPoint(0, 0));
        frames(1);
        EXPECT_TRUE(round == 0 ? showsStage() : showsReaction()) << round;
    }
    std::string described;
    screen->describe(described);
    // The show has wrapped around and stands at the first of its two items again.
    EXPECT_EQ(described, " item=1/2");
}

TEST_F(CreditsTest, ShowingAgainStartsWithTheFirstReactionWithoutReadingAgain)
{
    screen->willAppear();
    // 60 frames are 1200 ms, past the one second of the reaction, so the show is left in the
    // middle of the names.
    frames(60);
    ASSERT_TRUE(showsStage());
    screen->willDisappear();
    screen->didDisappear();
    // Leaving drops the current item. Appearing again starts with the reaction instead of resuming
    // the names, and the read count stays at 1 because the entries are kept.
    EXPECT_EQ(screen->getCurrentItem(), nullptr);
    screen->willAppear();
    EXPECT_TRUE(showsReaction());
    EXPECT_EQ(screen->getReadCount(), 1);
}

TEST_F(CreditsTest, ProductTextFeedbackAndBanners)
{
    // The expected text is put together from the device's own getters. Only "zo" and "udid" are
    // written out, as LinkDevice fixes them.
    const std::string expected = device->getVersion() + "/" + Device::getRevision() + "/" + device->getGameTypeName() +
                                 "/zo/" + device->getPlatform() + "/" + device->getStore() + "/udid";
    screen = std::make_unique<LayoutCredits>();
    screen->setXmlFile("credits.xml");
    // The text is available before the screen has appeared; the label gets it on appearing.
    EXPECT_EQ(screen->getProductText(), expected);
    screen->willAppear();
    EXPECT_EQ(screen->findChildAs<Label>("product_id", true)->getText(), expected);
    EXPECT_FALSE(screen->findChild("game_banners", false)->isVisible());
    bench.config().setString("social_net_show_zemble_universe", "1");
    // The setting takes effect when the screen appears, so it has to appear again after the
    // change.
    screen->willAppear();
    EXPECT_TRUE(screen->findChild("game_banners", false)->isVisible());

    screen->findChildAs<JButton>("feedback_please", true)->performClick();
    EXPECT_EQ(device->links, (std::vector<std::string>{bench.config().getString("support_url") + "?" +
                                                       Networking::commonQuery()}));
}

TEST_F(CreditsTest, WithoutAStageNoShowRuns)
{
    // The layout has a field but no stage to hold the items.
    bench.env.writeLayout("bare.xml", "<Layout><Widget name=\"field\"/></Layout>");
    screen = std::make_unique<LayoutCredits>();
    screen->setXmlFile("bare.xml");
    screen->willAppear();
    // 400 frames are eight seconds, longer than a reaction and the names together, so any item
    // would have had its turn.
    frames(400);
    EXPECT_EQ(screen->getCurrentItem(), nullptr);
    // Leaving must also work when there is no item to drop.
    screen->didDisappear();
}

} // namespace
