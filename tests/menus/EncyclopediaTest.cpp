// The encyclopedia: the merged element source, the random first element and
// its own picture, touches on the list, the header and quotations, the article
// and share buttons under the configuration flags, the share box's switches,
// posts and picture, and a selection that outlives its list.
#include "MenusTestSupport.h"

#include "core/Config.h"
#include "core/Factory.h"
#include "menus/AlphabetWidget.h"
#include "menus/LayoutEncyclopedia.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/QuoteManager.h"
#include "screens/BaseElementImage.h"
#include "screens/ElementImage.h"
#include "social/SocialHandler.h"
#include "social/SocialManager.h"
#include "ui/JButton.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The handlers are registered by class and not created by the tests, so their records go to one
// shared list. It outlives each test, and SetUp clears it.
std::vector<std::string>& posts()
{
    static std::vector<std::string> list;
    return list;
}

// A network handler that records what it is asked to post.
class RecordingHandler : public SocialHandler {
public:
    bool isConnected() override { return false; }
    void disconnect() override {}
    // Records the network and the message, then finishes at once, so a share is complete without a
    // login or a connection.
    void start() override
    {
        posts().push_back(getShareInfo().network + ": " + getShareInfo().message);
        finish();
    }
};

std::string shareBoxLayout()
{
    std::string box = messageBoxLayout();
    const std::string extra =
        "<Widget name=\"artifact\"/><Widget name=\"element\" visible=\"0\"><Widget name=\"element_placeholder\"/></Widget>"
        "<Text name=\"message\"/>"
        "<Button name=\"facebook_button\"><State name=\"ON\"/><State name=\"OFF\"/></Button>"
        "<Button name=\"twitter_button\"><State name=\"ON\"/><State name=\"OFF\"/></Button>";
    // The last closing tag is that of the root element, so the additional widgets become children
    // of the box itself.
    return box.insert(box.rfind("</"), extra);
}

// Sets up two unlocked packages, the layouts of the encyclopedia and two quotations. Every test
// then calls open() to get a fresh screen.
class EncyclopediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        IM_FACTORY_REGISTER("facebook", RecordingHandler);
        IM_FACTORY_REGISTER("twitter", RecordingHandler);
        posts().clear();
        // A login service is set up: the device offers Facebook.
        bench.env.device().facebook = true;
        GameFlow& flow = bench.flow();
        for (const char* name : {"main_game_1", "quest_1"})
            flow.getGame(name)->setUnlocked(true);
        // One further element is opened in each package, so the merged source must draw on both.
        flow.getGame("main_game_1")->openElement("E05", 0, false);
        flow.getGame("quest_1")->openElement("E07", 0, false);
        bench.env.writeLayout("encyclopedia/encyclopedia_header.xml",
                              "<Widget><Widget name=\"group_placeholder\"/><Widget name=\"element_placeholder\"/>"
                              "<Button name=\"wiki\"/><Button name=\"facebook\"/><Button name=\"twitter\"/>"
                              "<Button name=\"googleplus\"/><Button name=\"win8\"/></Widget>");
        bench.env.writeLayout("encyclopedia/encyclopedia_quote.xml",
                              "<Widget><Text name=\"quote\" width=\"200\"/><Text name=\"author\" x=\"20\"/></Widget>");
        bench.env.writeLayout(LayoutEncyclopedia::kShareBoxFile, shareBoxLayout());
        bench.env.writeLayout("encyclopedia.xml",
                              "<Layout><PaneController name=\"left\" width=\"300\" height=\"600\">"
                              "<LayoutAlphabetView name=\"search_panel\" width=\"300\" height=\"600\">"
                              "<AlphabetWidget name=\"search\" width=\"240\" height=\"600\"/></LayoutAlphabetView>"
                              "</PaneController><ScrollView name=\"element_info\" x=\"300\" width=\"300\" height=\"600\"/>"
                              "</Layout>");
        // E05 has two quotations and E07 has none, so switching between them shows whether old
        // quotations are removed.
        bench.env.dir().write("quotes.txt", "E05,\"First words\",Someone\nE05,\"Second words\",Another\n");
        auto quotes = std::make_unique<QuoteManager>();
        quotes->loadQuotes(bench.env.dir().file("quotes.txt"), nullptr, false);
        bench.app().setQuoteManager(std::move(quotes));
        // A fixed seed makes the random first element the same in each run of a test.
        srand(3);
    }

    // Replaces the screen of an earlier call, so references to it or its widgets end here.
    // Configuration changes meant for the new screen have to be made before this call.
    LayoutEncyclopedia& open()
    {
        screen = std::make_unique<LayoutEncyclopedia>();
        screen->loadXmlFile("encyclopedia.xml");
        screen->willAppear();
        return *screen;
    }
    AlphabetWidget& list() { return *screen->findList(); }
    // Returns null when the element is not listed. Pictures belong to the current build of the
    // list, so they are looked up again after a rebuild.
    ElementImage* listImage(const std::string& name)
    {
        for (ElementImage* image : list().getElementImages())
            if (image->getElementName() == name)
                return image;
        return nullptr;
    }
    ScrollView& info() { return *screen->findChildAs<ScrollView>("element_info", true); }
    JButton* button(const char* name) { return info().findChildAs<JButton>(name, true); }
    // Describes the info column from top to bottom: a quotation by its text, anything else by its
    // widget name. A selection with two quotations gives the header followed by both texts.
    std::vector<std::string> infoBlocks()
    {
        std::vector<std::string> out;
        for (Widget* child : info().getChildren()) {
            if (child->getName() == "quote")
                out.push_back(child->findChildAs<Label>("quote", false)->getText());
            else
                out.push_back(child->getName());
        }
        return out;
    }

    menustest::Bench bench;
    std::unique_ptr<LayoutEncyclopedia> screen;
};

} // namespace

TEST_F(EncyclopediaTest, TheSourceMergesTheUnlockedPackagesFirstByNameWinning)
{
    Game::ElementMap elements = encyclopediaElementSource();
    std::vector<std::string> names;
    for (const auto& [name, record] : elements)
        names.push_back(name);
    // E00 and E01 are present although SetUp opens only E05 and E07. Each name appears once,
    // whichever package it comes from.
    EXPECT_EQ(names, (std::vector<std::string>{"E00", "E01", "E05", "E07"}));
    // The pointers are compared, so this proves that the record is the one from main_game_1 and
    // not an equal one from another package.
    EXPECT_EQ(elements["E00"], bench.flow().getGame("main_game_1")->getOpenedAvailableElements().at("E00"));
}

TEST_F(EncyclopediaTest, AppearingShowsARandomElementOfItsOwn)
{
    LayoutEncyclopedia& s = open();
    ASSERT_NE(s.getSelection(), nullptr);
    // The first element is shown through a picture the screen made for itself. It is not one of
    // the list's four pictures.
    EXPECT_TRUE(s.hasOwnSelection());
    EXPECT_EQ(list().getElementImages().size(), 4u);
    ASSERT_FALSE(infoBlocks().empty());
    EXPECT_EQ(infoBlocks().front(), "header");
    // Leaving drops (and deletes) the own picture.
    s.didDisappear();
    EXPECT_EQ(s.getSelection(), nullptr);
}

TEST_F(EncyclopediaTest, ListTouchesSelectAndShowHeaderAndQuotations)
{
    LayoutEncyclopedia& s = open();
    ElementImage* e05 = listImage("E05");
    ASSERT_NE(e05, nullptr);
    BaseElementImage* before = s.getSelection();
    // The release is left of the picture, so it does not count as a tap and the selection stays as
    // it was.
    s.elementTouchUp(e05, ofPoint(-5, 10));
    EXPECT_EQ(s.getSelection(), before);

    bench.clearTrace();
    s.elementTouchUp(e05, ofPoint(10, 10));
    EXPECT_EQ(s.getSelection(), e05);
    // Now the selection is the list's own picture, and the screen's random one is no longer in
    // use.
    EXPECT_FALSE(s.hasOwnSelection());
    EXPECT_EQ(infoBlocks(), (std::vector<std::string>{"header", "First words", "Second words"}));
    // Sent to the screen's animations; the bench registers none of them.
    EXPECT_EQ(bench.trace("nohandler"), (std::vector<std::string>{"move_it_left play", "show_button_that_goes_left play",
                                                                  "hide_button_that_goes_back play"}));
    auto* element = info().findChildAs<ElementImage>("element", true);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getElementName(), "E05");

    s.elementTouchUp(listImage("E07"), ofPoint(10, 10));
    // Both quotations of E05 are gone: the column is filled anew for each selection, and E07 adds
    // only its header.
    EXPECT_EQ(infoBlocks(), (std::vector<std::string>{"header"}));
    std::string dump;
    s.describe(dump);
    EXPECT_NE(dump.find("selected=E07"), std::string::npos);
}

TEST_F(EncyclopediaTest, TheFlagsHideTheArticleAndShareButtons)
{
    struct Case {
        const char* hidden;
        const char* kidsSafe;
        bool login;
        bool wiki;
        bool facebook;
    };
    // Hiding the social networks removes both buttons. The kids' setting removes only the article,
    // and a missing login service removes only Facebook.
    const Case cases[] = {{"0", "0", true, true, true},
                          {"1", "0", true, false, false},
                          {"0", "1", true, false, true},
                          {"0", "0", false, true, false}};
    for (const Case& c : cases) {
        bench.config().setString("social_net_config_hidden", c.hidden);
        bench.config().setString("options_kids_safe", c.kidsSafe);
        bench.env.device().facebook = c.login;
        // Opens a new screen in each round, after the flags are set, so every case starts from its
        // own settings.
        open();
        EXPECT_EQ(button("wiki")->isVisible(), c.wiki) << c.hidden << c.kidsSafe << c.login;
        EXPECT_EQ(button("facebook")->isVisible(), c.facebook) << c.hidden << c.kidsSafe << c.login;
        // The device offers no other network here.
        EXPECT_FALSE(button("twitter")->isVisible());
    }
}

TEST_F(EncyclopediaTest, WikiAndSharingPostOnEverySwitchedOnNetwork)
{
    LayoutEncyclopedia& s = open();
    s.elementTouchUp(listImage("E05"), ofPoint(10, 10));
    // Drops what opening and selecting have recorded, so only the article call is left to compare.
    bench.services.take();
    s.buttonClicked(button("wiki"));
    EXPECT_EQ(bench.services.take(), (std::vector<std::string>{"wiki E05"}));
    s.buttonClicked(button("facebook"));
    JMessageBox* box = bench.shownBox();
    ASSERT_EQ(box, s.getShareBox());
    // The selected element's picture is put into the box while it is open.
    EXPECT_EQ(box->findChild("element_placeholder", true)->getChildren().size(), 1u);
    // The network whose button was pressed starts switched on and the other one off. A click on a
    // switch turns it over, which adds Twitter to the share.
    EXPECT_EQ(box->findChildAs<JButton>("facebook_button", true)->getState(), "ON");
    auto* twitter = box->findChildAs<JButton>("twitter_button", true);
    EXPECT_EQ(twitter->getState(), "OFF");
    s.buttonClicked(twitter);
    EXPECT_EQ(twitter->getState(), "ON");
    bench.answer("left");
    // One answer posts to each network that is switched on, with the same message for both.
    EXPECT_EQ(posts(), (std::vector<std::string>{"facebook: MESSAGE_SHARE_ELEMENT", "twitter: MESSAGE_SHARE_ELEMENT"}));
    // The box object is still there after it closes and is used again for the next share, so the
    // picture has to be taken out each time.
    EXPECT_TRUE(box->findChild("element_placeholder", true)->getChildren().empty());

    // Closed with NO: nothing posted, the picture still goes.
    posts().clear();
    s.buttonClicked(button("facebook"));
    bench.shownBox();
    bench.answer("right");
    EXPECT_TRUE(posts().empty());
    EXPECT_TRUE(box->findChild("element_placeholder", true)->getChildren().empty());
}

// Without a login service the share box neither offers nor posts Facebook,
// even when the share was asked for it.
TEST_F(EncyclopediaTest, WithoutALoginServiceTheShareBoxLeavesFacebookOut)
{
    bench.env.device().facebook = false;
    LayoutEncyclopedia& s = open();
    s.elementTouchUp(listImage("E05"), ofPoint(10, 10));
    // The button is hidden without a login service, so the click is passed to the screen directly
    // to ask for Facebook anyway.
    s.buttonClicked(button("facebook"));
    JMessageBox* box = bench.shownBox();
    ASSERT_EQ(box, s.getShareBox());
    auto* facebook = box->findChildAs<JButton>("facebook_button", true);
    EXPECT_FALSE(facebook->isVisible());
    // A hidden switch must also be off, since the answer posts to whatever is switched on. Nothing
    // is on here, so the posts stay empty.
    EXPECT_EQ(facebook->getState(), "OFF");
    bench.answer("left");
    EXPECT_TRUE(posts().empty());
}

TEST_F(EncyclopediaTest, ASelectionGoneWithItsListReadsAsNone)
{
    LayoutEncyclopedia& s = open();
    s.elementTouchUp(listImage("E05"), ofPoint(10, 10));
    // Rebuilding deletes the selected picture along with the list's others. The selection must
    // then read as null and not as a pointer to the deleted picture.
    list().rebuild();
    EXPECT_EQ(s.getSelection(), nullptr);
    // The buttons act only on a selection: nothing happens.
    s.buttonClicked(button("facebook"));
    s.buttonClicked(button("wiki"));
    EXPECT_TRUE(bench.services.take().empty());
    // A share would either show its box or queue it, so both places are checked.
    EXPECT_EQ(bench.dialogs().currentDialog(), nullptr);
    EXPECT_EQ(bench.dialogs().getQueuedCount(), 0u);
    // The screen still works after losing its selection: a picture from the rebuilt list can be
    // selected as usual.
    s.elementTouchUp(listImage("E07"), ofPoint(10, 10));
    EXPECT_EQ(s.getSelection(), listImage("E07"));
}
