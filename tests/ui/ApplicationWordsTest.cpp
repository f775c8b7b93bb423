// The application's package, link, purchase and other command words over a
// started application with fixture packages, plain screens and a device that
// records what the words ask of it.
#include "MessageBoxTestSupport.h"
#include "support/BuildPaths.h"
#include "UiTestSupport.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Json.h"
#include "graphics/FontManager.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "ui/PriceTag.h"
#include "support/FixedAdvanceFont.h"
#include "support/SizedImage.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Overrides that act append one line to calls, verb first and then the argument, so a test can
// compare the whole sequence at once. A mail's body is kept apart in mailBody, and its first
// argument is dropped.
class RecordingDevice : public NullDevice {
public:
    void openLink(const std::string& link) override { calls.push_back("open " + link); }
    void showWebPage(const std::string& link) override { calls.push_back("web " + link); }
    void exitApplication() override { calls.push_back("exit"); }
    void rateGame() override { calls.push_back("rate"); }
    std::string getZOLink() override { return "https://example.org/zo"; }
    bool canSendHTMLMail() override { return true; }
    void sendMail(const std::string&, const std::string& subject, const std::string& body) override
    {
        calls.push_back("mail " + subject);
        mailBody = body;
    }
    std::vector<std::string> calls;
    std::string mailBody;
};

// Events with their data as text ("name data").
class WordEvents : public EventListener {
public:
    // Fixture members are built before SetUp runs, so events sent during the application's start
    // would land in seen too. A name missing from this list stays invisible to the tests, which
    // matters wherever they check that seen is empty.
    WordEvents()
    {
        for (const char* name : {"event_check_achievement", "event_full_market_link_clicked", "event_inapp_click",
                                 "event_banner_click", "event_quest_open", "event_wikipedia_click",
                                 "event_game_reset"})
            subscribe(name);
    }
    ~WordEvents() override { unsubscribeAll(); }
    bool onEvent(const Event& event) override
    {
        // Text goes in as it stands and an integer gets a leading #, so the text 7 and the number
        // 7 stay apart. Data of other kinds gives an empty text, and the entry then ends in the
        // space after the name.
        std::string data;
        if (const char* text = event.data.text())
            data = text;
        else if (event.data.kind() == EventValue::Kind::Integer)
            data = "#" + std::to_string(event.data.integer());
        seen.push_back(event.name + " " + data);
        return false;
    }
    std::vector<std::string> seen;
};

// m1 and q1 start unlocked and m2 does not, which the reset and locked-package checks build on.
// The episode files written in SetUp make m1 and m2 of type main and q1 of type quest.
const char* const kPackages = R"(<Game>
	<Package name="m1" file="episodes/m1.xml" next="m2" unlocked="1"/>
	<Package name="m2" file="episodes/m2.xml" canopened="0"/>
	<Package name="q1" file="episodes/q1.xml" unlocked="1"/>
</Game>)";

std::string episode(const std::string& type, const std::string& properties)
{
    return "<Episode><GameType>" + type +
           "</GameType><Elements>../elements/basic.xml</Elements><Reactions>../reactions/basic.xml</Reactions>"
           "<Start><Element>Fire</Element><Element>Water</Element></Start><Properties>" +
           properties + "</Properties></Episode>";
}

class WordsTest : public ::testing::Test {
protected:
    // The order counts: fixture files are written before loadLayouts() and setup(), and the
    // language is set between createConfig() and setup() because the fixture texts exist just
    // under localization/EN.
    void SetUp() override
    {
        ScreenScaler::instance().setDesignSize(1024, 768);
        ScreenScaler::instance().setWindowSize(1024, 768);
        device = new RecordingDevice;
        device->version = "7.1";
        Device::setInstance(device);
        std::string layouts = "<Layouts>";
        for (const char* name : {"MainMenu", "PlayMenu", "MainGameMenu", "Groups", "Planet", "ShopMoney", "A"})
            layouts += std::string("<Layout name=\"") + name + "\" xml=\"s.xml\"/>";
        env.writeLayout("layouts.xml", layouts + "</Layouts>");
        env.writeLayout("s.xml", "<Layout/>");
        // Replacing zero characters is an insertion. Nine is the length of the closing Layout tag,
        // so the two hidden widgets land inside the root element, provided the support layout ends
        // with exactly that tag.
        env.writeLayout(JMessageBox::kDefaultLayoutFile,
                        messageBoxLayout().replace(messageBoxLayout().size() - 9, 0,
                                                   "<Text name=\"priceStr\" font=\"test\" visible=\"0\"/>"
                                                   "<Widget name=\"inapp\" visible=\"0\"/>"));
        const std::string flow = BuildPaths::fixturesDir() + "/model/flow/data/";
        std::filesystem::create_directories(env.dir().file("data"));
        std::filesystem::copy(flow + "elements", env.dir().file("data/elements"));
        std::filesystem::copy(flow + "reactions", env.dir().file("data/reactions"));
        env.dir().write("data/zemble_orin.xml", kPackages);
        env.dir().write("data/episodes/m1.xml",
                        episode("main", "<Property key=\"firstShowPlanet\">1</Property>"));
        env.dir().write("data/episodes/m2.xml", episode("main", ""));
        env.dir().write("data/episodes/q1.xml", episode("quest", ""));
        env.dir().write("localization/EN/interface.xml",
                        "<Localization><String name=\"W8_SHARE_INVITE_DESCRIPTION\">Join</String></Localization>");
        env.dir().write("localization/EN/knowledge.xml",
                        "<Links><String name=\"Fire\">https://example.org/wiki/Fire</String></Links>");
        env.dir().write("localization/EN/invite.html", "v{$device.getVersion} t[{$config.social_net_FaceBookToken}]");
        app().loadLayouts();
        app().getImageManager()->addImage(JMessageBox::kBackdropImage, std::make_unique<SizedImage>(8, 8));
        app().getImageManager()->addImage(PriceTag::kDefaultIcon, std::make_unique<SizedImage>(32, 32));
        app().createConfig();
        app().getConfig()->setString(cfgkey::options_language, "EN");
        // A value in the config gives the invitation check its meaning: if it were filled in, the
        // mail would read t[SECRET] instead of t[].
        app().getConfig()->setString("social_net_FaceBookToken", "SECRET");
        app().setup();
        frames(5);
        auto fonts = std::make_unique<FontManager>();
        fonts->addFont("test", std::make_unique<FixedAdvanceFont>());
        app().setFontManager(std::move(fonts));
    }

    Application& app() { return env.application(); }
    ChangeWidgetController& switcher() { return app().getLayoutSwitcher(); }
    GameFlow& flow() { return *app().getGameFlow(); }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app().update(JTime::fromMilliseconds(20));
    }
    std::string shown()
    {
        // Runs 400 ms of updates first, so that a screen change a word has merely requested can
        // take effect before the name is read. Calling this therefore moves the application on.
        frames(20);
        return switcher().getCurrentName();
    }
    JMessageBox* currentBox()
    {
        frames(20);
        // Null both when no dialog is open and when the current one is of another class.
        return dynamic_cast<JMessageBox*>(app().getDialogManager()->currentDialog());
    }
    static void press(JMessageBox* box, const char* name)
    {
        // A fatal assertion in a helper leaves just the helper: the test is marked as failed but
        // carries on after the call. Callers run frames before they check what the click did.
        auto* button = dynamic_cast<JButton*>(box->findChild(name, true));
        ASSERT_NE(button, nullptr) << name;
        button->performClick();
    }

    UiEnvironment env;
    RecordingDevice* device = nullptr;
    WordEvents events;
};

} // namespace

TEST_F(WordsTest, PackageWordsPlayAndShowTheirScreens)
{
    // The package to play, its first visit going by the planet.
    app().postFirstShowPlanet("m1");
    // main_game is not a package name in the fixture, yet m1 becomes the current package. The
    // value these words return does not tell whether they acted: several that return false below
    // still change screens or data.
    EXPECT_TRUE(app().handleCommand("play_episode", {"main_game"}));
    EXPECT_EQ(flow().getCurrentGameName(), "m1");
    EXPECT_EQ(shown(), "Planet");
    std::string goTo = app().getMessageQueue().popMessage("planetGoTo");
    Json planet(goTo);
    EXPECT_EQ(planet.get("layout").asString(), "Groups");
    EXPECT_EQ(planet.get("anim").asString(), "crossfade_planet");
    EXPECT_TRUE(app().handleCommand("game_layout", {}));
    EXPECT_EQ(shown(), "Groups");

    // A locked, unfinished package: back to the package menu, one entry less.
    switcher().getBackHistory() = {"MainMenu", "A"};
    // A locked package can be selected, and game_layout then leads to the package menu instead of
    // Groups. Just the front of the history is checked: MainMenu has to survive the removal.
    EXPECT_TRUE(app().handleCommand("select_episode", {"m2"}));
    EXPECT_TRUE(app().handleCommand("game_layout", {}));
    EXPECT_EQ(shown(), "MainGameMenu");
    EXPECT_EQ(switcher().getBackHistory().front(), "MainMenu");

    // A quest announces itself; the progress of a fresh package is 0.
    events.seen.clear();
    EXPECT_TRUE(app().handleCommand("play_episode", {"q1"}));
    EXPECT_EQ(events.seen, std::vector<std::string>{"event_quest_open q1"});
    EXPECT_FALSE(app().handleCommand("show_game_progress", {"A"}));
    EXPECT_EQ(flow().getGame("q1")->getString("last_viewed_progress"), "0");
    EXPECT_EQ(shown(), "A");

    // Three of the eight elements beyond the start ones: 37 per cent.
    EXPECT_TRUE(app().handleCommand("select_episode", {"m1"}));
    Game& m1 = *flow().getGame("m1");
    // The first entry spells out the pair type so that the list's type can be deduced; the others
    // follow it. Sea is not a start element, so its reaction comes after the other two.
    for (const auto& [first, second] : {std::pair<const char*, const char*>{"Fire", "Water"}, {"Water", "Water"},
                                        {"Fire", "Sea"}}) {
        const ReactionSource sources(first, second);
        flow().react(sources, m1.findReactionResult(sources));
    }
    // 3 of 8 is 37.5 per cent and is stored as 37, the fraction dropped. This is asserted first
    // because the stored text means nothing unless the reactions gave three elements.
    ASSERT_EQ(m1.getProgress(false, false), Game::Progress(3, 8));
    EXPECT_FALSE(app().handleCommand("show_game_progress", {"MainMenu"}));
    EXPECT_EQ(m1.getString("last_viewed_progress"), "37");
    EXPECT_EQ(shown(), "MainMenu");
}

TEST_F(WordsTest, ResetAsksFirstAndPlaysAfterTheLeftButton)
{
    EXPECT_FALSE(app().handleCommand("reset_episode", {"m1", "q1"}));
    JMessageBox* box = currentBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTexts().at(JMessageBox::kTextMessage), "RESET_CONFIRM");
    press(box, "right");
    frames(20);
    EXPECT_TRUE(events.seen.empty());

    EXPECT_FALSE(app().handleCommand("reset_episode", {"m1", "q1"}));
    box = currentBox();
    ASSERT_NE(box, nullptr);
    press(box, "left");
    frames(20);
    // One reset event is expected for each named package. rfind with position 0 matches at the
    // start alone, so the event's data is left open, and asserting the size first keeps the
    // indexing in range.
    ASSERT_GE(events.seen.size(), 2u);
    EXPECT_EQ(events.seen[0].rfind("event_game_reset", 0), 0u);
    EXPECT_EQ(events.seen[1].rfind("event_game_reset", 0), 0u);
    EXPECT_EQ(flow().getCurrentGameName(), "m1");
}

TEST_F(WordsTest, ResetOfAPackageNotUnlockedAsksNothingAndUnlocksNothing)
{
    EXPECT_FALSE(app().handleCommand("reset_episode", {"m2"}));
    EXPECT_EQ(currentBox(), nullptr);
    // One locked package stops the whole command, even when an unlocked one comes first.
    // currentBox() runs its frames before looking, so a box that opens a little late would still
    // be caught.
    EXPECT_FALSE(app().handleCommand("reset_episode", {"m1", "m2"}));
    EXPECT_EQ(currentBox(), nullptr);
    frames(20);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_FALSE(flow().isUnlocked("m2"));
}

TEST_F(WordsTest, LinkAndStatisticsWords)
{
    // zoLink is replaced by the address the device supplies, while review and full_market_link
    // reach the device unchanged. The review link also sends the Reviewer achievement check.
    EXPECT_TRUE(app().handleCommand("url", {"zoLink"}));
    EXPECT_TRUE(app().handleCommand("url", {"review"}));
    EXPECT_TRUE(app().handleCommand("url", {"full_market_link"}));
    EXPECT_TRUE(app().handleCommand("url", {"full_market_link"}));
    EXPECT_EQ(device->calls, (std::vector<std::string>{"open https://example.org/zo", "open review",
                                                      "open full_market_link", "open full_market_link"}));
    // Each click raises the stored counter, and its event carries the new value: two clicks send
    // 1, then 2, and leave 2 in the config. The banner number travels as text, hence no # before
    // the 7.
    EXPECT_EQ(app().getConfig()->getUInt("full_market_link_click_counter"), 2u);
    EXPECT_FALSE(app().handleCommand("send_banner_stat", {"7"}));
    EXPECT_EQ(events.seen, (std::vector<std::string>{"event_check_achievement Reviewer",
                                                     "event_full_market_link_clicked #1",
                                                     "event_full_market_link_clicked #2", "event_banner_click 7"}));

    device->calls.clear();
    events.seen.clear();
    app().openWikipediaLink("Fire");
    // Water has no entry in knowledge.xml, so it opens no page and sends no event.
    app().openWikipediaLink("Water");
    EXPECT_EQ(device->calls, std::vector<std::string>{"web https://example.org/wiki/Fire"});
    EXPECT_EQ(events.seen, std::vector<std::string>{"event_wikipedia_click https://example.org/wiki/Fire"});

    // The invitation: the version filled in, credentials left out.
    device->calls.clear();
    EXPECT_FALSE(app().handleCommand("invite", {}));
    EXPECT_EQ(device->calls, std::vector<std::string>{"mail Join"});
    // The device's version replaces the first placeholder, while the token's turns into nothing
    // although the config holds a value. The subject Join comes from the single text in
    // interface.xml.
    EXPECT_EQ(device->mailBody, "v7.1 t[]");
}

TEST_F(WordsTest, PurchaseWordsAndTheBuyBox)
{
    // The word's argument is a config key whose JSON gives the product id, here S9. A key without
    // a value serves as the id itself, as unset shows.
    app().getConfig()->setString("k", R"({"id" : "S9"})");
    EXPECT_FALSE(app().handleCommand("buy_energy", {"k"}));
    EXPECT_FALSE(app().handleCommand("buy_energy", {"unset"}));
    EXPECT_EQ(events.seen, (std::vector<std::string>{"event_inapp_click S9", "event_inapp_click unset"}));
    // The store lists neither: each purchase ends in the error box.
    for (int i = 0; i < 2; ++i) {
        // The two errors wait in line: the second becomes the current box once the first is closed
        // and some frames have run.
        JMessageBox* error = currentBox();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->getTexts().at(JMessageBox::kTextMessage), "SHOP_INAPP_ERROR");
        press(error, "middle");
        frames(20);
    }

    events.seen.clear();
    // This word asks before it buys: the click event comes with the left button, not with the
    // opening of the box.
    EXPECT_FALSE(app().handleCommand("buy_energy2", {"k"}));
    JMessageBox* box = currentBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTexts().at(JMessageBox::kTextMessage), "BUY_THIS_INAPP");
    Label* price = box->findChildAs<Label>("priceStr", true);
    ASSERT_NE(price, nullptr);
    EXPECT_TRUE(price->isVisible());
    EXPECT_EQ(price->getText(), "1.99$");
    EXPECT_FALSE(box->findChild("inapp", true)->isVisible());
    // Looked up as a JImage, the same name gives null: the price is a text here, not a picture.
    EXPECT_EQ(box->findChildAs<JImage>("priceStr", true), nullptr);
    press(box, "left");
    frames(20);
    EXPECT_EQ(events.seen, std::vector<std::string>{"event_inapp_click S9"});
    box = currentBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTexts().at(JMessageBox::kTextMessage), "SHOP_INAPP_ERROR");
    press(box, "middle");
    frames(20);

    EXPECT_FALSE(app().handleCommand("buy_energy2", {"k"}));
    box = currentBox();
    ASSERT_NE(box, nullptr);
    press(box, "right");
    frames(20);
    // Still the one event from the earlier left press; the right button adds none.
    EXPECT_EQ(events.seen.size(), 1u);

    EXPECT_FALSE(app().handleCommand("restore_inapps", {}));
    box = currentBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTexts().at(JMessageBox::kTextMessage), "MESSAGEBOX_RESTORE_INAPPS");
    press(box, "right");
    EXPECT_FALSE(app().handleCommand("show_bank", {}));
    EXPECT_EQ(shown(), "ShopMoney");
}

TEST_F(WordsTest, MessagesRatingAndExit)
{
    EXPECT_FALSE(app().handleCommand("add_message", {"list", "one"}));
    EXPECT_TRUE(app().getMessageQueue().hasMessage("list"));
    EXPECT_FALSE(app().handleCommand("clear_message", {"list"}));
    EXPECT_FALSE(app().getMessageQueue().hasMessage("list"));

    // Set to true first, so that the false below proves rate_game cleared it.
    app().getConfig()->setBool("config_should_suggest_rate_and_review", true);
    EXPECT_FALSE(app().handleCommand("rate_game", {}));
    EXPECT_FALSE(app().getConfig()->getBool("config_should_suggest_rate_and_review"));
    EXPECT_TRUE(app().handleCommand("force_exit", {}));
    EXPECT_EQ(device->calls, (std::vector<std::string>{"rate", "exit"}));
}
