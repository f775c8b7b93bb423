// The games showcase: where its records come from, the button orders, the
// picture downloads and their listeners; the showcase button's timing and
// choice of child; the game panel and the game's detail screen.
#include "PromoTestSupport.h"

#include "ads/PromoButtonSelector.h"
#include "ads/UniverseGameLayout.h"
#include "ads/UniverseGameWidget.h"
#include "ads/UniverseManager.h"
#include "ads/UniverseManagerListener.h"
#include "ads/ZembleUniverseController.h"
#include "ads/ZembleUniverseWidget.h"
#include "core/MessageQueue.h"
#include "model/GameFlow.h"
#include "resources/ofxHttpResponse.h"
#include "ui/JButton.h"
#include "ui/Label.h"
#include "ui/WidgetClasses.h"

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

using namespace promotest;

namespace {

// Notes each resource path before passing the read on, so a test can prove that the packaged file
// was opened once or not at all.
class ShowcaseDevice : public LinkDevice {
public:
    bool readResource(const std::string& path, std::string& out) override
    {
        resourcesRead.push_back(path);
        return LinkDevice::readResource(path, out);
    }
    std::string getLinkFromPlist(const std::string& keyPath) override
    {
        // One link-list key is known; others give an empty string. This is the key a button's
        // click_uri names in the configuration test.
        return keyPath == "links.store.vask" ? "https://store.example/vask" : std::string();
    }
    std::vector<std::string> resourcesRead;
};

// Hands the objects under test whatever the fixture plugs in. The pointers stay null until SetUp
// fills them. Packaged files resolve to the aspect folder below the same root, which is where
// packagedFile writes.
class ShowcaseServices : public NullScreenServices {
public:
    Config* getConfig() const override { return config; }
    std::string getDocumentsPath(const std::string& relative) const override { return root + "/" + relative; }
    std::string getAspectPath(const std::string& relative) const override { return root + "/aspect/" + relative; }
    UniverseManager* getUniverseManager() const override { return universe; }
    GameFlow* getGameFlow() const override { return flow; }
    MessageQueue* getMessageQueue() const override { return messages; }
    int64_t getCurrentTime() const override { return now; }
    Config* config = nullptr;
    std::string root;
    UniverseManager* universe = nullptr;
    GameFlow* flow = nullptr;
    MessageQueue* messages = nullptr;
    // A clock that moves just when a test assigns it, so rest times can be compared exactly.
    int64_t now = 1000000;
};

// Names of the events a test listens to, with their data's first list entry.
class ShowcaseEvents : public EventListener {
public:
    explicit ShowcaseEvents(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            subscribe(name);
    }
    bool onEvent(const Event& event) override
    {
        seen.push_back(event.name);
        return false;
    }
    std::vector<std::string> seen;
};

// A listener with no widget behind it, counting how many stored pictures it was told about.
class Panel : public UniverseManagerListener {
public:
    void onImageStored() override { ++heard; }
    int heard = 0;
};

// The same image goes into both image fields, so the result does not depend on which one is read.
// The arguments are pasted in without escaping and must not contain quotes or backslashes.
std::string button(int type, const std::string& id, const std::string& image = "", const std::string& click = "")
{
    return R"({"type":)" + std::to_string(type) + R"(,"id":")" + id + R"(","img_uri":")" + image +
           R"(","img_uri2":")" + image + R"(","click_uri":")" + click + R"("})";
}

// An empty banner leaves the banner_uri field out altogether, which is how the tests make an
// invalid record. The extra text is pasted after the buttons array and so has to start with its
// own comma, as in ,"desc1":"UNI_DESC1".
std::string gameText(const std::string& id, const std::string& banner, const std::vector<std::string>& buttons,
                     const std::string& extra = "")
{
    std::string text = R"({"id":")" + id + R"(")";
    if (!banner.empty())
        text += R"(,"banner_uri":")" + banner + R"(")";
    text += R"(,"buttons":[)";
    for (size_t i = 0; i < buttons.size(); ++i)
        text += (i ? "," : "") + buttons[i];
    return text + "]" + extra + "}";
}

std::string orderText(const std::vector<std::string>& ids)
{
    // The first id gets an opening quote and later ones a comma before it: the ids b and a give
    // {"order":1,"banners":["b","a"]}. An empty list still gives valid JSON.
    std::string text = R"({"order":1,"banners":[)";
    for (size_t i = 0; i < ids.size(); ++i)
        text += (i ? ",\"" : "\"") + ids[i] + "\"";
    return text + "]}";
}

// Requests end in a vector instead of the network, and a test answers them by hand through
// respond. Records come from config or from the packaged file, and the services object joins the
// manager, the clock and the widgets.
class ShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerWidgetClasses();
        config.setDefaults();
        device = new ShowcaseDevice();
        Device::setInstance(device);
        services.config = &config;
        services.root = docs.path();
        services.universe = &universe;
        services.flow = &flow;
        services.messages = &messages;
        ScreenServices::setInstance(&services);
        ScreenScaler::instance().setPixelScale(1.0f);
        // Downloads are recorded here and not sent, so a picture counts as answered when the test
        // calls respond with its address, and not before.
        universe.setRequestSinkForTesting([this](const std::string& url) { requests.push_back(url); });
        ofSeedRandom(1);
    }
    void TearDown() override
    {
        // Pixel scale, services and device are global, while the objects behind the services are
        // members of the fixture. The globals are reset here, before those members are destroyed.
        ScreenScaler::instance().setPixelScale(1.0f);
        ScreenServices::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    // The packaged file: the ids line, one order line per key, one game line per key.
    void packagedFile(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        docs.write(std::string("aspect/") + UniverseManager::kPackagedFile, text);
    }
    void discovered(int count)
    {
        std::string xml = "<Elements>";
        for (int k = 0; k < count; ++k)
            xml += "<Element name=\"e" + std::to_string(k) + "\"/>";
        xml += "</Elements>";
        TiXmlDocument document;
        document.Parse(xml.c_str());
        // The earlier elements are cleared before loading, so that going from 20 to 19 really
        // lowers the count instead of adding to it.
        flow.getOpenedElementsManager().clearMain();
        flow.getOpenedElementsManager().load(document.RootElement());
        flow.getOpenedElementsManager().refresh();
    }
    // Passes the answer straight to the manager. Storing the file and telling the listeners happen
    // within this call, so checks can follow directly without pumping.
    void respond(const std::string& url, int status, const std::string& body = "picture")
    {
        ofxHttpResponse response;
        response.url = url;
        response.status = status;
        response.responseBody = body;
        universe.newResponse(response);
    }
    // The template argument picks the class of the root widget, not the tag in the XML. The parsed
    // document is gone on return, so the widget must have taken what it needs by then.
    template <class W>
    static std::unique_ptr<W> fromXml(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        auto widget = std::make_unique<W>();
        widget->loadFromXml("t/showcase.xml", document.RootElement());
        return widget;
    }

    TempDir docs;
    Config config;
    GameFlow flow;
    MessageQueue messages;
    ShowcaseServices services;
    ShowcaseDevice* device = nullptr;
    UniverseManager universe;
    std::vector<std::string> requests;
    StatLog stats;
};

} // namespace

TEST_F(ShowcaseTest, RecordsComeFromTheConfigurationOrThePackagedFile)
{
    // The packaged file names other games; the configuration wins while it names ids.
    packagedFile({R"({"ids":["uni_file"]})", orderText({"b"}), gameText("file", "f.png", {button(0, "b")})});
    // The null between the ids must be skipped without losing uni_game2 behind it.
    config.setString("universe_baners", R"({"ids":["uni_game1",null,"uni_game2"]})");
    // Three buttons are defined but the order names b and a. The result is b, then a: the order
    // both sorts and filters, and ios is left out.
    config.setString("uni_game1", gameText("orin", "banner1.png",
                                           {button(0, "a"), button(1, "ios"), button(0, "b", "", "links.store.vask")}));
    config.setString("uni_game1_order", orderText({"b", "a"}));
    // This game has a button and an order naming it but no banner. That alone makes the record
    // invalid and leaves its button list empty.
    config.setString("uni_game2", gameText("pell", "", {button(0, "a")}));
    config.setString("uni_game2_order", orderText({"a"}));
    universe.load();

    EXPECT_TRUE(device->resourcesRead.empty()) << "the packaged file is not read";
    EXPECT_EQ(universe.getIds(), (std::vector<std::string>{"uni_game1", "uni_game2"}));
    const UniverseGame first = universe.getGame("uni_game1");
    ASSERT_TRUE(first.valid);
    EXPECT_EQ(first.id, "orin");
    EXPECT_EQ(first.banner.path, "banner1.png");
    EXPECT_FALSE(first.banner.local);
    // Exactly the order's two buttons, in its order; a link-list key resolved.
    ASSERT_EQ(first.buttons.size(), 2u);
    EXPECT_EQ(first.buttons[0].id, "b");
    EXPECT_EQ(first.buttons[0].clickUrl, "https://store.example/vask");
    EXPECT_EQ(first.buttons[1].id, "a");

    const UniverseGame noBanner = universe.getGame("uni_game2");
    EXPECT_FALSE(noBanner.valid);
    EXPECT_TRUE(noBanner.buttons.empty());

    // A key without any data gives an empty record that still counts as valid, so valid does not
    // tell that a game was found.
    const UniverseGame unknown = universe.getGame("uni_game9");
    EXPECT_TRUE(unknown.valid);
    EXPECT_TRUE(unknown.id.empty() && unknown.banner.empty() && unknown.buttons.empty() && unknown.texts[0].empty());

    // Without the configuration's ids: the packaged file, as far as its lines go.
    config.setString("universe_baners", "");
    // Two ids and two order lines, but one game line. The order of the first game names x twice
    // and not z, so x comes twice and z is dropped.
    packagedFile({R"({"ids":["uni_game1","uni_game2"]})", orderText({"x", "x"}), orderText({"y"}),
                  gameText("one", "one.png", {button(2, "x"), button(0, "z")},
                           R"(,"desc1":"UNI_DESC1","scr":["s1.png",null,"s2.png"])")});
    universe.load();
    ASSERT_EQ(device->resourcesRead.size(), 1u);
    EXPECT_EQ(device->resourcesRead[0], docs.path() + "/aspect/universe/universe.json");
    const UniverseGame one = universe.getGame("uni_game1");
    EXPECT_EQ(one.id, "one");
    EXPECT_EQ(one.texts[0], "UNI_DESC1");
    // Three screenshot entries with a null in the middle leave two.
    EXPECT_EQ(one.screenshots.size(), 2u);
    ASSERT_EQ(one.buttons.size(), 2u) << "an id named twice gives its button twice";
    EXPECT_EQ(one.buttons[1].id, "x");
    // The second key's game line is missing: an order alone makes a valid empty record.
    EXPECT_TRUE(universe.getGame("uni_game2").valid);
    EXPECT_TRUE(universe.getGame("uni_game2").buttons.empty());
}

TEST_F(ShowcaseTest, PicturesAreFetchedScaledFirstAndListenersHearOfEachStoredOne)
{
    ScreenScaler::instance().setPixelScale(2.0f);
    config.setString("universe_baners", R"({"ids":["uni_game1"]})");
    // The banner address appears again as game_img, and the icon field names a text file. Four
    // different addresses are listed, and three requests are expected.
    config.setString("uni_game1",
                     gameText("orin", "https://files.example/g/banner.png",
                              {button(0, "a", "https://files.example/g/icon.png")},
                              R"(,"game_img":"https://files.example/g/banner.png",)"
                              R"("icon":"https://files.example/config.txt","scr":["https://files.example/g/shot.png"])"));
    config.setString("uni_game1_order", orderText({"a"}));
    universe.load();
    universe.startDownloads();
    // One request per address, scaled; the non-picture name is never asked for.
    EXPECT_EQ(requests, (std::vector<std::string>{"https://files.example/g/banner@2x.png",
                                                  "https://files.example/g/icon@2x.png",
                                                  "https://files.example/g/shot@2x.png"}));

    Panel kept;
    auto gone = std::make_unique<Panel>();
    universe.addListener(&kept);
    // Adding the same listener again has no effect: three calls give a count of two, and later one
    // removal is enough to silence it.
    universe.addListener(&kept);
    universe.addListener(gone.get());
    EXPECT_EQ(universe.getListenerCount(), 2u);
    // This listener is destroyed without being removed by hand. The pictures stored below must not
    // reach the dead object.
    gone.reset();

    // A 404 of the scaled picture asks for the listed one, stored under its plain name.
    requests.clear();
    // Until a picture is really stored nobody is told, so the 404 leads to a second request while
    // the count stays at zero.
    respond("https://files.example/g/banner@2x.png", 404);
    EXPECT_EQ(requests, (std::vector<std::string>{"https://files.example/g/banner.png"}));
    EXPECT_EQ(kept.heard, 0);
    respond("https://files.example/g/banner.png", 200, "plain");
    EXPECT_EQ(TempDir::read(docs.file("banner.png")), "plain");
    EXPECT_EQ(kept.heard, 1);
    // Once stored, the record's path changes from the web address to the file in the documents
    // folder, and local turns true without a new load.
    EXPECT_EQ(universe.getGame("uni_game1").banner.path, docs.path() + "/banner.png");
    EXPECT_TRUE(universe.getGame("uni_game1").banner.local);

    // The scaled picture answers: stored scaled, and preferred from then on.
    respond("https://files.example/g/icon@2x.png", 200, "scaled");
    EXPECT_EQ(TempDir::read(docs.file("icon@2x.png")), "scaled");
    EXPECT_EQ(universe.getGame("uni_game1").buttons[0].image.path, docs.path() + "/icon@2x.png");
    EXPECT_EQ(kept.heard, 2);

    // Answers for nothing pending, other failures and a second answer change nothing.
    respond("https://files.example/g/other.png", 200);
    // Unlike a 404, a 400 does not lead to a request for the plain picture. The address stays
    // pending, and the pending set holds it in its listed form, shot.png, not with the @2x it was
    // asked with.
    respond("https://files.example/g/shot@2x.png", 400);
    // The icon is no longer pending after its first answer, so this body must neither overwrite
    // the file nor raise the count.
    respond("https://files.example/g/icon@2x.png", 200, "again");
    EXPECT_EQ(TempDir::read(docs.file("icon@2x.png")), "scaled");
    EXPECT_EQ(kept.heard, 2);
    EXPECT_EQ(universe.getPending(), (std::set<std::string>{"https://files.example/g/shot.png"}));

    // A stored picture is not asked for again at the next start.
    requests.clear();
    universe.startDownloads();
    // The banner is in the folder under its plain name and the icon under its scaled one; either
    // form is enough to skip the request. The shot failed, so it is tried again, scaled first.
    EXPECT_EQ(requests, (std::vector<std::string>{"https://files.example/g/shot@2x.png"}));

    universe.removeListener(&kept);
    // The picture still goes through the manager, but the removed listener's count stays at 2.
    respond("https://files.example/g/shot@2x.png", 200);
    EXPECT_EQ(kept.heard, 2);
}

TEST_F(ShowcaseTest, AnswersLoseTheSuffixOfTheScaleTheyWereAskedWith)
{
    // Scales other than 2 show that the suffix is worked out from the scale in both directions: at
    // 3 the request carries @3x, and the answer must be traced back to the plain listed address.
    for (const float scale : {3.0f, 4.0f}) {
        const std::string suffix = "@" + std::to_string(static_cast<int>(scale)) + "x";
        SCOPED_TRACE(suffix);
        ScreenScaler::instance().setPixelScale(scale);
        // Names of their own per scale: the documents folder keeps every picture.
        const std::string n = std::to_string(static_cast<int>(scale));
        const std::string prefix = "https://files.example/g/";
        const std::string banner = "banner" + n, icon = "icon" + n;
        config.setString("universe_baners", R"({"ids":["uni_game1"]})");
        config.setString("uni_game1", gameText("orin", prefix + banner + ".png", {button(0, "a", prefix + icon + ".png")}));
        config.setString("uni_game1_order", orderText({"a"}));
        // Loading again replaces the records of the previous scale, so the two requests expected
        // below belong to this round alone.
        universe.load();
        requests.clear();
        universe.startDownloads();
        ASSERT_EQ(requests, (std::vector<std::string>{prefix + banner + suffix + ".png",
                                                      prefix + icon + suffix + ".png"}));
        Panel panel;
        universe.addListener(&panel);
        // The scaled answer is stored under its scaled name.
        respond(prefix + icon + suffix + ".png", 200, "scaled");
        EXPECT_EQ(TempDir::read(docs.file(icon + suffix + ".png")), "scaled");
        EXPECT_EQ(panel.heard, 1);
        EXPECT_EQ(universe.getGame("uni_game1").buttons[0].image.path, docs.path() + "/" + icon + suffix + ".png");
        // A missing scaled picture leads to the listed one.
        requests.clear();
        respond(prefix + banner + suffix + ".png", 404);
        EXPECT_EQ(requests, (std::vector<std::string>{prefix + banner + ".png"}));
        respond(prefix + banner + ".png", 200, "plain");
        EXPECT_EQ(TempDir::read(docs.file(banner + ".png")), "plain");
        EXPECT_EQ(panel.heard, 2);
        // Both pictures are settled, one by its scaled answer and one by way of the 404 and the
        // plain address, so neither form may be left waiting.
        EXPECT_TRUE(universe.getPending().empty());
        universe.removeListener(&panel);
    }
}

TEST_F(ShowcaseTest, ADestroyedPanelHearsNoLaterPicture)
{
    config.setString("universe_baners", R"({"ids":["uni_game1"]})");
    config.setString("uni_game1", gameText("orin", "https://files.example/banner.png", {}));
    universe.load();
    universe.startDownloads();
    {
        auto panel = std::make_unique<UniverseGameWidget>();
        // The widget's name is the key of the game it shows, and willAppear puts it on the
        // manager's listener list.
        panel->setName("uni_game1");
        panel->willAppear();
        EXPECT_EQ(universe.getListenerCount(), 1u);
    }
    // The panel went away without didDisappear, so its destruction alone has to take it off the
    // list. The download outlives it, and the picture is stored all the same.
    EXPECT_EQ(universe.getListenerCount(), 0u);
    respond("https://files.example/banner.png", 200);
    EXPECT_EQ(TempDir::read(docs.file("banner.png")), "picture");
}

TEST_F(ShowcaseTest, SelectorDrawsByChanceNeverThePreviousChildAndRestsAClickedOne)
{
    auto selector = fromXml<PromoButtonSelector>(
        "<PromoButtonSelector name=\"universe\">"
        "<Button name=\"often\"><Properties><Property key=\"chance\">3</Property></Properties></Button>"
        "<Button name=\"seldom\"/>"
        "<Text name=\"caption\"/>"
        "</PromoButtonSelector>");
    // The Text child is not a choice; the two buttons are. They start hidden until one is drawn.
    ASSERT_EQ(selector->getChoices().size(), 2u);
    EXPECT_FALSE(selector->getChoices()[0]->isVisible());

    int often = 0;
    // The weights show cleanly just in a first draw, because a selector with a previous child
    // avoids repeating it. So each round makes a fresh selector, and seeds it after loading to
    // make the draw depend on the seed alone.
    for (int seed = 1; seed <= 4000; ++seed) {
        auto fresh = fromXml<PromoButtonSelector>(
            "<PromoButtonSelector><Button name=\"often\"><Properties><Property key=\"chance\">3</Property>"
            "</Properties></Button><Button name=\"seldom\"/></PromoButtonSelector>");
        ofSeedRandom(seed);
        ASSERT_TRUE(fresh->pickButton());
        often += fresh->getCurrent()->getName() == "often";
    }
    // A chance of 3 against the default of 1 gives 3/4. Over 4000 draws the standard deviation is
    // about 0.007, so a margin of 0.03 is more than four of them. The fixed seeds make the result
    // repeatable.
    EXPECT_NEAR(often / 4000.0, 0.75, 0.03);

    // Starts empty, so the first draw cannot clash with it. With two children the draws then have
    // to alternate, whatever their chances.
    std::string previous;
    for (int k = 0; k < 50; ++k) {
        ASSERT_TRUE(selector->pickButton());
        JButton* current = selector->getCurrent();
        EXPECT_NE(current->getName(), previous);
        EXPECT_TRUE(current->isVisible());
        // The selector makes itself the delegate of the drawn button, which is how a click gets
        // back to it.
        EXPECT_EQ(current->getDelegate(), selector.get());
        previous = current->getName();
    }

    // A click rests the child for the default time; only the other one comes.
    JButton* clicked = selector->getCurrent();
    const std::string name = clicked->getName();
    selector->buttonClicked(clicked);
    // The end of the rest is kept in the configuration under the selector's name and the child's:
    // 1000000 + 1209600 = 2209600.
    EXPECT_EQ(config.getUInt("promo_universe_end_time_" + name), 1000000u + 1209600u);
    ASSERT_FALSE(stats.lines.empty());
    EXPECT_EQ(stats.lines.back(), "STAT_PROMO_UNIVERSE_BUTTON_CLICK " + name);
    // Resting outweighs the rule against repeats: the remaining child is drawn three times in a
    // row, since no other may come.
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(selector->pickButton());
        EXPECT_NE(selector->getCurrent()->getName(), name);
        EXPECT_FALSE(clicked->isVisible());
    }
    // The other one rests by its own time; then nothing may show until a rest ends.
    const std::string other = selector->getCurrent()->getName();
    // A timeout set under the child's own name replaces the default. It is written before the
    // click, because the click is what computes the end time: 1000000 + 60 = 1000060.
    config.setUInt("promo_universe_button_timeout_" + other, 60);
    selector->buttonClicked(selector->getCurrent());
    EXPECT_EQ(config.getUInt("promo_universe_end_time_" + other), 1000060u);
    EXPECT_FALSE(selector->pickButton());
    // A rest is over at its end time exactly, not one later. The other child is free again at
    // 1000060, while the first one rests until 2209600.
    services.now = 1000060;
    ASSERT_TRUE(selector->pickButton());
    EXPECT_EQ(selector->getCurrent()->getName(), other);
}

TEST_F(ShowcaseTest, ASingleWeightedChildComesAgainAndAgain)
{
    // Several counts of the same child: the redraw must not wait for another.
    auto selector = fromXml<PromoButtonSelector>(
        "<PromoButtonSelector><Button name=\"only\"><Properties><Property key=\"chance\">3</Property>"
        "</Properties></Button><Button name=\"never\" show_if=\"0\"/></PromoButtonSelector>");
    // The first draw has no previous child to avoid. The second and third must return the same
    // one, as show_if="0" rules the other out.
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(selector->pickButton());
        EXPECT_EQ(selector->getCurrent()->getName(), "only");
    }
}

TEST_F(ShowcaseTest, ShowcaseButtonWaitsShowsAndHidesOnlyWhereOffered)
{
    // Both numbers of each pair are equal, so the wait is 5 seconds and the showing 3, whichever
    // of the two applies.
    config.setString("promo_universe_timeout", "5 5");
    config.setString("promo_universe_showtime", "3 3");
    config.setString("social_net_show_self_promo", "1");
    config.setString("social_net_show_zemble_universe", "1");
    config.setString("social_net_universe_show_with", "20");
    config.setString("options_notifications", "1");
    discovered(20);

    // The first case has everything switched on; the others each change one condition. 20 elements
    // meet the configured limit and 19 do not, so reaching the limit is enough.
    struct Case {
        const char* key;
        const char* value;
        int elements;
        bool shows;
    } cases[] = {
        {"social_net_show_self_promo", "1", 20, true},
        {"social_net_show_self_promo", "0", 20, false},
        {"social_net_show_self_promo", "1", 19, false},
        {"options_notifications", "0", 20, false},
    };
    for (const Case& c : cases) {
        config.setString(c.key, c.value);
        discovered(c.elements);
        auto widget = fromXml<ZembleUniverseWidget>("<ZembleUniverseWidget><Button name=\"universe\"/></ZembleUniverseWidget>");
        widget->willAppear();
        // Created after willAppear, so what is recorded comes from the updates alone.
        ShowcaseEvents events({"help_hide", "universe_show", "help_show", "universe_hide"});
        // 4.9 seconds are still short of the wait, and the next 0.1 completes the 5. The elapsed
        // time must add up across calls.
        widget->update(JTime::fromSeconds(4.9));
        EXPECT_EQ(widget->getState(), ZembleUniverseWidget::kWaiting);
        widget->update(JTime::fromSeconds(0.1));
        EXPECT_EQ(widget->getState(), c.shows ? 1 : 0) << c.key << " " << c.value << " " << c.elements;
        if (c.shows)
            EXPECT_EQ(events.seen, (std::vector<std::string>{"help_hide", "universe_show"}));
        else
            EXPECT_TRUE(events.seen.empty());
        // Tried again every frame: on as soon as the switch is.
        config.setString(c.key, c.key == std::string("social_net_show_self_promo") ? "1" : "1");
        discovered(20);
        // The wait has already run out, so one frame of 16 ms is enough once the conditions hold;
        // a refused showing does not start a new wait.
        widget->update(JTime::fromMilliseconds(16));
        EXPECT_EQ(widget->getState(), ZembleUniverseWidget::kShowing);
        events.seen.clear();
        // One step covers the 3 seconds of showing and ends it. The closing events mirror the
        // opening ones: the help returns, then the showcase hides.
        widget->update(JTime::fromSeconds(3));
        EXPECT_EQ(widget->getState(), ZembleUniverseWidget::kWaiting);
        EXPECT_EQ(events.seen, (std::vector<std::string>{"help_show", "universe_hide"}));

        auto entry = std::make_unique<ZembleUniverseController>();
        // The entry follows its own switch and not the conditions above; c.shows merely supplies
        // both values in turn. It is set back to 1 afterwards, so the next case starts with
        // everything on.
        config.setString("social_net_show_zemble_universe", c.shows ? "1" : "0");
        entry->willAppear();
        EXPECT_EQ(entry->isVisible(), c.shows);
        config.setString("social_net_show_zemble_universe", "1");
    }

    // A click on the button ends the showing at once.
    auto widget = fromXml<ZembleUniverseWidget>("<ZembleUniverseWidget><Button name=\"universe\"/></ZembleUniverseWidget>");
    widget->willAppear();
    // A single long step must count like many small ones. The click then returns the widget to
    // waiting without any further update.
    widget->update(JTime::fromSeconds(5));
    ASSERT_EQ(widget->getState(), ZembleUniverseWidget::kShowing);
    widget->findChildAs<JButton>("universe", true)->performClick();
    EXPECT_EQ(widget->getState(), ZembleUniverseWidget::kWaiting);
}

TEST_F(ShowcaseTest, PanelFillsItsLinkButtonsFromTheLast)
{
    config.setString("universe_baners", R"({"ids":["uni_game1","uni_game2"]})");
    // Four buttons of three types. The ios one, of type 1, takes no link button, which leaves
    // site, store and news for but0 to but2.
    config.setString("uni_game1", gameText("orin", "banner.png",
                                           {button(0, "site", "", "https://a.example/1"), button(1, "ios", "ios.png"),
                                            button(2, "store", "", "https://a.example/2"),
                                            button(0, "news", "", "https://a.example/3")}));
    config.setString("uni_game1_order", orderText({"site", "ios", "store", "news"}));
    config.setString("uni_game2", gameText("pell", "", {}));
    universe.load();

    const char* panelXml = "<UniverseGameWidget name=\"uni_game1\"><Image name=\"baner_img\"/>"
                           "<Button name=\"but0\"/><Button name=\"but1\"/><Button name=\"but2\"/>"
                           "<Widget name=\"platforms\"><Image name=\"pl0\"/></Widget></UniverseGameWidget>";
    auto panel = fromXml<UniverseGameWidget>(panelXml);
    panel->willAppear();
    EXPECT_TRUE(panel->isVisible());
    // Filling starts at the highest number with the last button of the order: news goes to but2,
    // store to but1 and site to but0.
    struct Expect {
        const char* button;
        const char* url;
        const char* id;
    } expected[] = {{"but2", "https://a.example/3", "news"}, {"but1", "https://a.example/2", "store"},
                    {"but0", "https://a.example/1", "site"}};
    for (const Expect& e : expected) {
        const auto& commands = panel->findChildAs<JButton>(e.button, true)->getClickCommands();
        // Two commands per button, in this order: open the address, then send the statistics with
        // the button's id.
        ASSERT_EQ(commands.size(), 2u) << e.button;
        EXPECT_EQ(commands[0].cmd, "url");
        EXPECT_EQ(commands[0].params, (std::vector<std::string>{e.url}));
        EXPECT_EQ(commands[1].cmd, "send_univers_banner_stat");
        EXPECT_EQ(commands[1].params, (std::vector<std::string>{e.id}));
    }

    auto invalid = fromXml<UniverseGameWidget>("<UniverseGameWidget name=\"uni_game2\"/>");
    invalid->willAppear();
    EXPECT_FALSE(invalid->isVisible());
    // An invalid game hides its panel, but the panel still listens. Both panels are counted until
    // didDisappear removes this one.
    EXPECT_EQ(universe.getListenerCount(), 2u);
    invalid->didDisappear();
    EXPECT_EQ(universe.getListenerCount(), 1u);
}

TEST_F(ShowcaseTest, DetailScreenPicksItsGameColumnsAndButtons)
{
    // b1 has type 2 and is meant for the main button; b2 to b6 have type 1 and go to the
    // platforms.
    std::vector<std::string> six;
    std::vector<std::string> order;
    for (int k = 1; k <= 6; ++k) {
        six.push_back(button(k == 1 ? 2 : 1, "b" + std::to_string(k), "p.png", "https://s.example/" + std::to_string(k)));
        order.push_back("b" + std::to_string(k));
    }
    config.setString("universe_baners", R"({"ids":["uni_game1","uni_game3"]})");
    config.setString("uni_game1", gameText("orin", "banner.png", six, R"(,"desc1":"UNI_ORIN_1")"));
    config.setString("uni_game1_order", orderText(order));
    // Both games define six buttons, but the second order stops at b5. Six ordered buttons leave
    // five for the platforms and give two columns; five leave four and give one.
    order.pop_back();
    config.setString("uni_game3", gameText("vask", "banner.png", six, R"(,"desc1":"UNI_VASK_1")"));
    config.setString("uni_game3_order", orderText(order));
    universe.load();

    // Both column variants use the same child names, so a button or text has to be looked up
    // inside the chosen variant, not from the screen's root.
    const std::string screenXml =
        "<Layout><Widget name=\"mainbut\"><Button name=\"but_main_1\"><Image name=\"but_img_main_1\"/></Button></Widget>"
        "<Widget name=\"desc_1col\"><Text name=\"desc1\"/></Widget><Widget name=\"desc_2col\"><Text name=\"desc1\"/></Widget>"
        "<Widget name=\"platforms_1col\"><Button name=\"bpl1\"/><Button name=\"bpl2\"/></Widget>"
        "<Widget name=\"platforms_2col\"><Button name=\"bpl1\"/><Button name=\"bpl2\"/></Widget></Layout>";
    // Without a banner id the game_id decides. An id that contains a game's name, here amid other
    // letters, overrides it and opens no link although a url is given. An unknown id keeps
    // game_id's game and opens the banner's url.
    struct Case {
        const char* gameId;
        const char* bannerId;
        int columns;
        const char* desc;
        const char* opened;
    } cases[] = {
        {"uni_game1", "", 2, "UNI_ORIN_1", nullptr},
        {"uni_game1", "xZembleVASKx", 1, "UNI_VASK_1", nullptr},
        {"uni_game1", "other", 2, "UNI_ORIN_1", "https://other.example/"},
    };
    for (const Case& c : cases) {
        device->links.clear();
        // The screen takes its game from the message queue when it appears, so the messages must
        // be there before willAppear.
        messages.addMessage("game_id", c.gameId);
        if (*c.bannerId) {
            messages.addMessage("baner_id", c.bannerId);
            messages.addMessage("baner_url", "https://other.example/");
        }
        ShowcaseEvents events({"event_open_game_universe"});
        auto screen = fromXml<UniverseGameLayout>(screenXml);
        screen->willAppear();
        // In spite of their names, these two hold the variant expected to show and the one
        // expected to be hidden. For a one-column game twoCols is platforms_1col.
        const std::string twoCols = c.columns == 2 ? "platforms_2col" : "platforms_1col";
        const std::string oneCol = c.columns == 2 ? "platforms_1col" : "platforms_2col";
        EXPECT_EQ(screen->getPlatforms(), screen->findChild(twoCols, true)) << c.bannerId;
        EXPECT_TRUE(screen->findChild(twoCols, true)->isVisible());
        EXPECT_FALSE(screen->findChild(oneCol, true)->isVisible());
        const std::string texts = c.columns == 2 ? "desc_2col" : "desc_1col";
        EXPECT_EQ(screen->findChild(texts, true)->findChildAs<Label>("desc1", true)->getText(), c.desc);
        EXPECT_EQ(events.seen.size(), 1u);
        EXPECT_EQ(device->links, c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
        // The main button takes the type-2 button; the platforms the others, from 1.
        const auto& main = screen->findChildAs<JButton>("but_main_1", true)->getClickCommands();
        // The main button gets one command, the address, where a platform button gets a second one
        // with its id for the statistics.
        ASSERT_EQ(main.size(), 1u);
        EXPECT_EQ(main[0].params, (std::vector<std::string>{"https://s.example/1"}));
        const auto& first = screen->getPlatforms()->findChildAs<JButton>("bpl1", true)->getClickCommands();
        ASSERT_EQ(first.size(), 2u);
        EXPECT_EQ(first[0].params, (std::vector<std::string>{"https://s.example/2"}));
        EXPECT_EQ(first[1].params, (std::vector<std::string>{"b2"}));

        // Going to the background leaves "back".
        screen->lostFocus();
        std::string parameter;
        screen->takeParameter(parameter);
        EXPECT_EQ(parameter, "back");
    }
    // The game's name has to be part of the id: ZEMBLEMUNT leads to a key, while the bare prefix
    // matches no game and gives an empty key.
    EXPECT_EQ(UniverseGameLayout::keyOfBannerId("ZEMBLEMUNT"), "uni_game5");
    EXPECT_EQ(UniverseGameLayout::keyOfBannerId("zemble"), "");
}
