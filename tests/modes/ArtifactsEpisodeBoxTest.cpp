// The box of an episode that needs artifacts: its cells, the unlock once all
// are opened, the texts naming the package before, the skip price row, and
// the cases without a model, a game or a known artifact.
#include "../menus/MenusTestSupport.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "graphics/ScreenScaler.h"
#include "model/GameFlow.h"
#include "modes/Artifact.h"
#include "modes/ArtifactMng.h"
#include "modes/ArtifactsEpisodeMessageBox.h"
#include "resources/ImageManager.h"
#include "support/TempDir.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using Lines = std::vector<std::string>;

// Replaces just the data path of the artifact definitions, the game flow, the settings and the
// texts; other services stay with the recording base. The flow pointer is borrowed from the
// application, and a test may set it to null.
class BoxServices : public menustest::RecordingServices {
public:
    std::string definitions;
    GameFlow* flow = nullptr;
    std::map<std::string, std::string> texts;
    std::string getDataPath(const std::string& relative) const override
    {
        return relative == ArtifactMng::kDefinitionsFile ? definitions
                                                         : menustest::RecordingServices::getDataPath(relative);
    }
    GameFlow* getGameFlow() const override { return flow; }
    // The application's settings unless `useConfig` (then `config`, null for none).
    bool useConfig = false;
    Config* config = nullptr;
    Config* getConfig() const override { return useConfig ? config : menustest::RecordingServices::getConfig(); }
    std::string localize(const std::string& key) const override
    {
        // A key without a text is returned as it is, which is why the tests expect plain keys such
        // as NAME_X or SKIP_FOR_MANA.
        auto found = texts.find(key);
        return found != texts.end() ? found->second : key;
    }
};

class PositionEvents : public EventListener {
public:
    PositionEvents() { subscribe("set_ar_pos"); }
    bool onEvent(const Event&) override
    {
        ++count;
        return false;
    }
    int count = 0;
};

// A cell starts hidden, so a visible one in a test was shown by the box. Its children have the
// same names in every cell and have to be looked up through the artifact_N widget.
std::string cell(int index)
{
    return "<Widget name=\"artifact_" + std::to_string(index) +
           "\" width=\"120\" height=\"100\" visible=\"0\"><Image name=\"img_a\" width=\"80\" height=\"80\"/>"
           "<Text name=\"aname\"/><Image name=\"img_check\"/></Widget>";
}

std::string boxLayout()
{
    std::string box = messageBoxLayout();
    std::string extra = "<Widget name=\"artifacts_content\" width=\"400\" height=\"100\">" + cell(1) + cell(2) +
                        cell(3) + cell(4) +
                        "</Widget><Text name=\"text2\"/><Text name=\"text3\"/><Text name=\"txt_skip2\" visible=\"0\"/>"
                        "<Widget name=\"scip_content\" height=\"30\" visible=\"0\"><Text name=\"txt_skip\" "
                        "font=\"test\"/><Image name=\"icon_ligh\" width=\"20\" height=\"20\"/><Text name=\"txt_mana\" "
                        "font=\"test\"/></Widget>";
    // The last closing tag is that of the root, so inserting in front of it makes the extra
    // widgets children of the root, after the ordinary message box parts.
    return box.insert(box.rfind("</"), extra);
}

class ArtifactsEpisodeBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The packages form a chain p1, p2, p3. p2 and p3 start with canopened 0, so when p2 can
        // be opened later in a test, the box has unlocked it.
        data.write("zemble_orin.xml", "<Game><Package name=\"p1\" file=\"episodes/p1.xml\" next=\"p2\" unlocked=\"1\"/>"
                                      "<Package name=\"p2\" file=\"episodes/p2.xml\" next=\"p3\" canopened=\"0\"/>"
                                      "<Package name=\"p3\" file=\"episodes/p3.xml\" canopened=\"0\"/></Game>");
        data.write("elements.xml", "<Elements><Element group=\"Basic\">Fire</Element></Elements>");
        data.write("reactions.xml", "<Reactions/>");
        const std::string common = "<GameType>main</GameType><Elements>../elements.xml</Elements>"
                                   "<Reactions>../reactions.xml</Reactions>";
        // p1 gives its gameName as a parameter, p2 as a property and p3 has none, which covers
        // both places the box reads the preceding package's name from.
        data.write("episodes/p1.xml", "<Episode>" + common + "<Save>p1_save.xml</Save><Parameters><Param "
                                      "name=\"gameName\">NAME_P1</Param></Parameters></Episode>");
        data.write("episodes/p2.xml", "<Episode>" + common + "<Save>p2_save.xml</Save><Properties><Property "
                                      "key=\"gameName\">NAME_P2</Property></Properties></Episode>");
        data.write("episodes/p3.xml", "<Episode>" + common + "<Save>p3_save.xml</Save></Episode>");
        data.write("artifacts.xml",
                   "<Artifacts><Artifact id=\"x\"><Name>NAME_X</Name><Elements>Fire</Elements>"
                   "<CloseImg>art/x_close.png</CloseImg><OpenImg>art/x_open.png</OpenImg></Artifact>"
                   "<Artifact id=\"y\"><Name>NAME_Y</Name><CloseImg>art/y_close.png</CloseImg>"
                   "<OpenImg>art/y_open.png</OpenImg></Artifact>"
                   "<Artifact id=\"z\"><Name>NAME_Z</Name><CloseImg>art/z_close.png</CloseImg></Artifact></Artifacts>");
        env.makeCurrentGame(data.path(), "p2");
        for (const char* picture : {"art/x_close.png", "art/x_open.png", "art/y_close.png", "art/y_open.png",
                                    "art/z_close.png"})
            env.addPicture(picture, 20, 20);
        env.addFont("test", 20);
        env.writeLayout(ArtifactsEpisodeMessageBox::kDefaultLayout, boxLayout());
        services.definitions = data.file("artifacts.xml");
        services.flow = env.application().getGameFlow();
        services.texts = {{"YOU_DISCAVERY_EPISODE", "After %s: go!"}, {"YOU_DISCAVERY_EPISODE2", "After %s: find!"},
                          {"NAME_P1", "Dawn"}, {"NAME_P2", "Noon"}};
        manager = std::make_unique<ArtifactMng>();
    }
    // A test that stops at a failed assertion can leave the box on screen, so it is hidden before
    // it is destroyed. The box goes before the manager whose artifacts it shows.
    void TearDown() override
    {
        if (box != nullptr && shown)
            hide();
        box.reset();
        manager.reset();
    }
    ArtifactsEpisodeMessageBox& show(const Lines& ids)
    {
        // An existing box is used again, so consecutive calls also check that nothing is left over
        // from the previous list; a test wanting a fresh box resets it first. The ids are set
        // before willAppear().
        if (box == nullptr)
            box = std::make_unique<ArtifactsEpisodeMessageBox>();
        box->setArtifacts(ids);
        box->willAppear();
        shown = true;
        return *box;
    }
    void hide()
    {
        box->willDisappear();
        box->didDisappear();
        shown = false;
    }
    void open(const std::string& id)
    {
        Artifact* artifact = manager->findArtifact(id);
        // One Fire meets the element list of x, and y has none to meet. A failed ASSERT leaves
        // this helper but not the calling test, which goes on.
        artifact->updateAvailable(std::map<std::string, int>{{"Fire", 1}});
        ASSERT_TRUE(artifact->open()) << id;
    }
    Game& game() { return *env.application().getGameFlow()->getGame("p2"); }
    Widget& child(const std::string& name) { return *box->findChild(name, true); }
    std::string text(const std::string& name) { return box->findChildAs<Label>(name, true)->getText(); }

    TempDir data;
    ScreensEnvironment env;
    BoxServices services;
    std::unique_ptr<ArtifactMng> manager;
    std::unique_ptr<ArtifactsEpisodeMessageBox> box;
    bool shown = false;
};

TEST_F(ArtifactsEpisodeBoxTest, CellsShareTheStripAndThreeAskForTheirOwnPlaces)
{
    PositionEvents positions;
    show({"x", "y"});
    // Two cells divide the 400 wide strip into shares of 200. A cell of 120 is centred in its
    // share: (200 - 120) / 2 = 40 for the first, and 200 + 40 = 240 for the second.
    EXPECT_FLOAT_EQ(child("artifact_1").getFrame().x, 40.0f);
    EXPECT_FLOAT_EQ(child("artifact_2").getFrame().x, 240.0f);
    EXPECT_TRUE(child("artifact_1").isVisible());
    EXPECT_FALSE(child("artifact_3").isVisible());
    EXPECT_EQ(box->findChild("artifact_1", true)->findChildAs<Label>("aname", true)->getText(), "NAME_X");
    EXPECT_EQ(positions.count, 0);
    hide();
    struct Case {
        Lines ids;
        int events;
    };
    // Three artifacts raise the event once; four do not, even with x listed twice, and two did not
    // above. The count is cleared before each show so that earlier rounds do not add up.
    for (const Case& c : {Case{{"x", "y", "z"}, 1}, Case{{"x", "y", "z", "x"}, 0}}) {
        positions.count = 0;
        show(c.ids);
        EXPECT_EQ(positions.count, c.events) << c.ids.size();
        hide();
    }
}

TEST_F(ArtifactsEpisodeBoxTest, AllOpenedUnlocksThePackageForGood)
{
    open("x");
    open("y");
    show({"x", "y"});
    EXPECT_TRUE(game().canBeOpened());
    // The flag has to reach the package's save file and not just the game object, or the unlock
    // would be lost on the next start.
    std::string saved = TempDir::read(env.application().getDocumentsPath("p2_save.xml"));
    EXPECT_NE(saved.find("CanOpened"), std::string::npos);
    EXPECT_EQ(text("text2"), "After Dawn: go!");
    EXPECT_EQ(box->getButtonMode(), JMessageBox::kButtonsMiddle);
    EXPECT_EQ(box->getTexts().at(JMessageBox::kTextMiddle), "MESSAGEBOX_CONTINUE");
    EXPECT_FALSE(child("text3").isVisible());
    EXPECT_TRUE(box->findChild("artifact_1", true)->findChild("img_check", true)->isVisible());
    EXPECT_EQ(box->getOpenedCount(), 2u);
    EXPECT_TRUE(box->allFound());
}

TEST_F(ArtifactsEpisodeBoxTest, AnEmptyListMakesThePackageOpenable)
{
    // No artifact is missing from an empty list, so it counts as complete and unlocks p2.
    show({});
    EXPECT_TRUE(game().canBeOpened());
}

TEST_F(ArtifactsEpisodeBoxTest, LockedTextsAndTheSkipButtonByGameType)
{
    open("x");
    struct Case {
        int gameType;
        std::string right;
        bool skip2;
        bool row;
    };
    for (const Case& c : {Case{Device::GAME_TYPE_PAID, "SKIP_AND_PLAY", true, false},
                          Case{Device::GAME_TYPE_F2P, "SKIP_FOR_MANA", false, true}}) {
        env.device().gameType = c.gameType;
        // A fresh box for each game type, so the second round does not inherit texts or visibility
        // from the first.
        box.reset();
        show({"x", "y"});
        EXPECT_FALSE(game().canBeOpened());
        EXPECT_EQ(text("text2"), "After Dawn: find!");
        EXPECT_EQ(box->getButtonMode(), JMessageBox::kButtonsLeftRight);
        EXPECT_EQ(box->getTexts().at(JMessageBox::kTextLeft), "FIND_ARTIFACTS");
        EXPECT_EQ(box->getTexts().at(JMessageBox::kTextRight), c.right);
        EXPECT_EQ(child("txt_skip2").isVisible(), c.skip2);
        EXPECT_EQ(child("scip_content").isVisible(), c.row);
        EXPECT_TRUE(box->findChildAs<JButton>("right", true)->isEnabled());
        EXPECT_EQ(text("text3"), "FOR_CONTINUE_PLAYING");
        EXPECT_FALSE(box->findChild("artifact_2", true)->findChild("img_check", true)->isVisible());
        if (c.row) {
            EXPECT_EQ(text("txt_mana"), "100");
            // "SKIP_FOR_MANA" is 130 wide in the test font; 20 for the icon, 30 for "100".
            EXPECT_FLOAT_EQ(child("icon_ligh").getFrame().x, 130.0f);
            EXPECT_FLOAT_EQ(child("txt_mana").getFrame().x, 150.0f);
            ofRectangle right = child("right").getFrame();
            ofRectangle row = child("scip_content").getFrame();
            // The parts add up to 130 + 20 + 30 = 180, and the row is centred across the right
            // button with its x cut to a whole pixel: a 201 wide button would give 10.5, so 10.
            EXPECT_FLOAT_EQ(row.width, 180.0f);
            EXPECT_FLOAT_EQ(row.x, std::trunc((right.width - 180.0f) * 0.5f));
        } else {
            EXPECT_EQ(text("txt_mana"), "");
        }
        hide();
    }
}

// The skip shows the price it takes, read as it reads it: without one (no
// settings, a missing, blank or refused value) no price shows and the button
// is off, so that it never shows a price it would not sell for.
TEST_F(ArtifactsEpisodeBoxTest, WithoutAPriceTheSkipShowsNoneAndIsOff)
{
    open("x");
    env.device().gameType = Device::GAME_TYPE_F2P;
    Config own;
    services.useConfig = true;
    const struct {
        Config* config;
        const char* value; // null: the key missing
        const char* shown; // null: no price
    } cases[] = {
        {nullptr, nullptr, nullptr}, {&own, nullptr, nullptr}, {&own, "", nullptr}, {&own, "0", nullptr},
        {&own, "-50", nullptr},      {&own, "2.5", nullptr},   {&own, "250", "250"},
    };
    // The same box goes through the cases in this order, so the last one, 250, also shows that the
    // row and the button come back after they were switched off. Zero, negative and fractional
    // prices are refused like a missing one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config == nullptr ? "no settings" : c.value == nullptr ? "missing" : c.value);
        services.config = c.config;
        if (c.value != nullptr)
            own.setString(cfgkey::mana_for_open_episode, c.value);
        else
            own.erase(cfgkey::mana_for_open_episode);
        show({"x", "y"});
        EXPECT_EQ(box->getTexts().at(JMessageBox::kTextRight), "SKIP_FOR_MANA");
        EXPECT_EQ(child("scip_content").isVisible(), c.shown != nullptr);
        EXPECT_EQ(text("txt_mana"), c.shown != nullptr ? c.shown : "");
        EXPECT_EQ(box->findChildAs<JButton>("right", true)->isEnabled(), c.shown != nullptr);
        hide();
    }
    // own ends with this test body, before TearDown() runs, so the services must stop handing it
    // out.
    services.useConfig = false;
}

TEST_F(ArtifactsEpisodeBoxTest, TheFirstPackageOfAChainNamesNone)
{
    env.application().getGameFlow()->setCurrentGame("p1");
    // p1 has no package in front of it, so the placeholder is replaced by nothing and the space
    // before it remains. The text can be formatted by a box that was not shown.
    EXPECT_EQ(ArtifactsEpisodeMessageBox().formatEpisodeText("YOU_DISCAVERY_EPISODE2"), "After : find!");
    // The name from the properties when the parameters have none.
    env.application().getGameFlow()->setCurrentGame("p3");
    EXPECT_EQ(ArtifactsEpisodeMessageBox().formatEpisodeText("YOU_DISCAVERY_EPISODE2"), "After Noon: find!");
}

TEST_F(ArtifactsEpisodeBoxTest, UnknownIdsNoModelAndNoGame)
{
    open("x");
    show({"x", "nope"});
    // The unknown id keeps its cell, without a picture, and counts as not opened, so a misspelt id
    // does not unlock the package.
    EXPECT_EQ(box->getOpenedCount(), 1u);
    EXPECT_FALSE(game().canBeOpened());
    EXPECT_EQ(box->findChild("artifact_2", true)->findChildAs<JImage>("img_a", true)->getImage(), nullptr);
    hide();
    // The box is hidden before the model goes. Without a model even the opened x counts as not
    // opened.
    manager.reset();
    show({"x"});
    EXPECT_EQ(box->getOpenedCount(), 0u);
    EXPECT_FALSE(game().canBeOpened());
    hide();
    manager = std::make_unique<ArtifactMng>();
    services.flow = nullptr;
    // An empty list would unlock the current game, but here there is none, so the box keeps the
    // buttons of the locked state.
    show({});
    EXPECT_EQ(box->getButtonMode(), JMessageBox::kButtonsLeftRight);
    hide();
    services.flow = env.application().getGameFlow();
}

TEST_F(ArtifactsEpisodeBoxTest, PicturesAreGivenBackWhenTheBoxCloses)
{
    ImageManager& cache = env.cache();
    // The checks compare with this starting value, because they are about what the box adds and
    // gives back, not about references held elsewhere.
    int before = cache.getReferenceCount("art/x_close.png");
    show({"x", "y"});
    EXPECT_EQ(cache.getReferenceCount("art/x_close.png"), before + 1);
    hide();
    EXPECT_EQ(cache.getReferenceCount("art/x_close.png"), before);
    // Shown again after the artifact opened: the other picture, and again given back.
    open("x");
    // With x opened the box has to release the picture it took this time, and the closed picture's
    // count must not be lowered a second time.
    show({"x", "y"});
    hide();
    EXPECT_EQ(cache.getReferenceCount("art/x_close.png"), before);
    EXPECT_EQ(cache.getReferenceCount("art/x_open.png"), 0);
}

} // namespace
