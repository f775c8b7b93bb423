// The result screens over the fixture game: new results counted once with
// their banners, event and group counters; "back" acting once, also with
// planet news nobody takes; the portrait icons entering from both sides and
// handing their places back; the landscape columns.
#include "ScreensTestSupport.h"

#include "core/Event.h"
#include "core/EventListener.h"
#include "core/MessageQueue.h"
#include "core/StringUtils.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/IZembleGame.h"
#include "model/LogicReactionInfo.h"
#include "math/ofMath.h"
#include "platform/AudioFakes.h"
#include "platform/audio/SoundManager.h"
#include "screens/ElementImage.h"
#include "screens/GroupImage.h"
#include "screens/LayoutReactionResultLandscape.h"
#include "screens/LayoutReactionResultPortrait.h"
#include "social/MessageBoxShareReaction.h"
#include "support/NullDevice.h"
#include "ui/DialogManager.h"
#include "ui/PaneControllerWidget.h"
#include "ui/ParticleWidget.h"
#include "ui/QuoteWidget.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Exercises the portrait and landscape result screens against the application that
// ScreensEnvironment builds. The fixture lays out the named widgets the screens look up, queues a
// REACTION_RESULT document and then calls willAppear and didAppear, in that order, because the
// screen reads the document while appearing. Tests then check widgets, game counters, events and
// the messages left for the following screens, and end a showing with didDisappear. Several tests
// replace process-wide objects, such as the device, the current product or the sound factory, so
// the order of setting and resetting them matters.
const JTime kResultFrame = JTime::fromMilliseconds(20);

// The parent owns the new widget, so the returned pointer must not outlive it.
Widget* addResultChild(Widget& parent, const std::string& name, const ofRectangle& frame)
{
    auto* child = new Widget(name);
    child->setOwnedByParent(true);
    child->setFrame(frame);
    parent.addChild(child, 0, true);
    return child;
}

// The document of results given as name and new flag.
std::string resultDocument(const std::vector<std::pair<std::string, bool>>& results)
{
    // A comma goes before each entry but the first: Steam as new gives
    // {"game":"first","results":[{"name":"Steam","new":true}]}. Names are inserted without
    // escaping, so they must not contain quotes or backslashes.
    std::string text = "{\"game\":\"first\",\"results\":[";
    for (size_t i = 0; i < results.size(); ++i)
        text += std::string(i > 0 ? "," : "") + "{\"name\":\"" + results[i].first +
                "\",\"new\":" + (results[i].second ? "true" : "false") + "}";
    return text + "]}";
}

// Has to be constructed before the screen is shown, since it collects only what is sent after it
// subscribes.
struct DiscoveryEvents : EventListener {
    DiscoveryEvents() { subscribe("event_element_discovered"); }
    bool onEvent(const Event& event) override
    {
        values.push_back(event.data.integer(-1));
        return false;
    }
    std::vector<int64_t> values;
};

// A device whose share support the test chooses.
struct ShareSupportDevice : NullDevice {
    // The three answers start as false, so a test switches on just what it needs. The Facebook
    // switch is not among them; it is inherited from NullDevice.
    bool hasTwitterSupport() override { return twitter; }
    bool hasGooglePlusSupport() override { return googlePlus; }
    bool hasSystemShareSupport() override { return systemShare; }
    bool twitter = false;
    bool googlePlus = false;
    bool systemShare = false;
};

// The order fixes the digits returned by shownShareButtons: "0111" means that only Facebook is
// hidden. Changing it means rewriting the expected strings.
const char* const kShareButtons[] = {"facebook_button", "twitter_button", "googleplus_button", "winshare_button"};

// One finished reaction, Fire and Water giving Steam, for tests that need the game to have a last
// reaction.
LogicReactionInfo fireWaterSteam()
{
    ReactionSource sources;
    sources.insert("Fire");
    sources.insert("Water");
    ReactionResult results;
    results.insert("Steam");
    return LogicReactionInfo(sources, results);
}

// Answers yes to both questions, so the dialog manager can show queued boxes although no real
// screen is running.
struct ShowingDialogsHost : DialogManager::Host {
    bool hasCurrentScreen() const override { return true; }
    bool canShowDialogs() const override { return true; }
};

// Counts the calls and still forwards them, so the screen behaves as usual while a test can tell a
// handled command from one that really went back.
struct CountingPortrait : LayoutReactionResultPortrait {
    bool goBack(const std::vector<std::string>& params) override
    {
        ++backs;
        return LayoutReactionResultPortrait::goBack(params);
    }
    int backs = 0;
};

// A product whose one notable answer is that planet news is waiting; its other methods do nothing.
struct NewsProduct : IZembleGame {
    void init() override {}
    void shutdown() override {}
    void afterNotificationPlan() override {}
    bool hasPlanetNews() override { return true; }
};

class ResultScreensTest : public ::testing::Test {
protected:
    void SetUp() override { env.makeCurrentGame(); }
    // Runs even when an assertion ended the test early, so a product set by one test cannot reach
    // the next.
    void TearDown() override { IZembleGame::setCurrent(nullptr); }

    void lay(Widget& screen)
    {
        // The width of 320 is what the portrait test later uses to work out the centred row.
        screen.setFrame(ofRectangle(0, 0, 320, 568));
        addResultChild(screen, "groups", ofRectangle(0, 400, 320, 100));
        addResultChild(screen, "elements", ofRectangle(0, 200, 320, 150));
        addResultChild(screen, "new_element", ofRectangle(0, 0, 10, 10));
        addResultChild(screen, "new_elements", ofRectangle(0, 0, 10, 10));
    }
    void show(LayoutReactionResult& screen, const std::vector<std::pair<std::string, bool>>& results)
    {
        // Queued first, because willAppear is where the screen looks for its document.
        messages().addMessage("REACTION_RESULT", resultDocument(results));
        screen.willAppear();
        screen.didAppear();
    }
    // The share row as the game's layouts have it: four buttons in "share_container".
    void addShareRow(Widget& screen)
    {
        Widget* row = addResultChild(screen, "share_container", ofRectangle(0, 150, 320, 40));
        // Buttons 40 wide at steps of 48 leave gaps of 8: x is 0, 48, 96 and 144.
        for (size_t i = 0; i < std::size(kShareButtons); ++i)
            addResultChild(*row, kShareButtons[i], ofRectangle(i * 48.0f, 0, 40, 40));
    }
    // Visibility of the share buttons in the order of kShareButtons, as "1" and "0".
    static std::string shownShareButtons(Widget& screen)
    {
        std::string shown;
        // Reads the button's own flag, not whether it can be seen. A hidden share row can
        // therefore still report "1111", as the undone reaction does.
        for (const char* name : kShareButtons)
            shown += screen.findChild(name, true)->isVisible() ? "1" : "0";
        return shown;
    }
    MessageQueue& messages() { return env.application().getMessageQueue(); }
    Game& game() { return *env.application().getGameFlow()->getCurrentGame(); }

    ScreensEnvironment env;
};

TEST_F(ResultScreensTest, NewResultsAreCountedOnceWithTheirBanners)
{
    // The new count and the number of pictures are separate on purpose: Steam given twice as new
    // shows two pictures but counts as one new element, and so gets the banner for one.
    struct Case {
        std::vector<std::pair<std::string, bool>> results;
        uint64_t newCount;
        size_t pictures;
        bool one;
        bool several;
    };
    const std::vector<Case> cases = {
        {{{"Steam", true}, {"Fire", false}}, 1, 2, true, false},
        {{{"Steam", true}, {"Steam", true}}, 1, 2, true, false},
        {{{"Steam", true}, {"Sea", true}}, 2, 2, false, true},
        {{{"Fire", false}, {"Water", false}}, 0, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(resultDocument(c.results));
        LayoutReactionResultPortrait screen;
        lay(screen);
        DiscoveryEvents discovered;
        // The cases share one game, whose counters keep growing, so only the difference made by
        // this showing is compared.
        const int64_t vapourBefore = game().NewElementMng::getCount("Vapour");
        show(screen, c.results);
        EXPECT_EQ(screen.getNewCount(), c.newCount);
        EXPECT_EQ(screen.getPictures().size(), c.pictures);
        EXPECT_EQ(screen.findChild("new_element", false)->isVisible(), c.one);
        EXPECT_EQ(screen.findChild("new_elements", false)->isVisible(), c.several);
        // One event carries the whole number of new elements; without any new element no event is
        // sent at all.
        EXPECT_EQ(discovered.values,
                  c.newCount > 0 ? std::vector<int64_t>{static_cast<int64_t>(c.newCount)} : std::vector<int64_t>{});
        // Steam belongs to Vapour, so the group gains 1 when the first result is a new Steam, even
        // if it is listed twice. Sea counts for another group and leaves this number alone.
        EXPECT_EQ(game().NewElementMng::getCount("Vapour") - vapourBefore, c.results[0].second ? 1 : 0);
        // The title follows the first result, new or not.
        EXPECT_EQ(screen.getTitle(), c.results[0].first);
        screen.didDisappear();
    }
}

TEST_F(ResultScreensTest, TheShareRowFollowsTheDeviceTheUndoAndTheLastReactions)
{
    // A case joins what the device supports, what the game remembers and what the document holds.
    // Landscape shows the Facebook button only when the document has sources, while portrait does
    // not need them: compare "every network" with "landscape without sources".
    struct Case {
        const char* name;
        bool landscape;
        bool facebook;      // Facebook supported (a login service)
        bool support;       // Twitter, Google+ and the system share all supported
        bool lastReaction;  // the package has a last reaction
        const char* extra;  // more members of the document
        bool container;
        const char* buttons;  // facebook, twitter, googleplus, winshare
    };
    const char* const sources = ",\"sources\":[\"Fire\",\"Water\"]";
    // The package gains its last reaction at the first case that wants one.
    const Case cases[] = {
        {"nothing to share yet", false, true, true, false, "", true, "0000"},
        {"nothing to share yet, landscape", true, true, true, false, sources, true, "0000"},
        {"a device with Facebook alone", false, true, false, true, "", true, "1000"},
        {"every network", false, true, true, true, "", true, "1111"},
        {"an undone reaction", false, true, true, true, ",\"isUndo\":true", false, "1111"},
        {"landscape without sources", true, true, true, true, "", true, "0111"},
        {"landscape with sources", true, true, false, true, sources, true, "1000"},
        {"no login service", false, false, true, true, "", true, "0111"},
        {"no login service, landscape with sources", true, false, true, true, sources, true, "0111"},
        {"no network at all", false, false, false, true, "", true, "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* device = new ShareSupportDevice;
        device->facebook = c.facebook;
        device->twitter = device->googlePlus = device->systemShare = c.support;
        Device::setInstance(device);
        // Added once and kept by the game, so the cases without a last reaction have to stay at
        // the head of the list.
        if (c.lastReaction && game().getLastReactions().empty()) {
            game().addLastReaction(fireWaterSteam());
        }
        std::unique_ptr<LayoutReactionResult> screen;
        if (c.landscape)
            screen = std::make_unique<LayoutReactionResultLandscape>();
        else
            screen = std::make_unique<LayoutReactionResultPortrait>();
        lay(*screen);
        addShareRow(*screen);
        // The extra members go between the results array and the closing brace, which is why they
        // begin with a comma.
        messages().addMessage("REACTION_RESULT", std::string("{\"game\":\"first\",\"results\":[{\"name\":"
                                                             "\"Steam\",\"new\":false}]") + c.extra + "}");
        // The buttons are settled by willAppear already, so didAppear is not needed here.
        screen->willAppear();
        EXPECT_EQ(screen->findChild("share_container", false)->isVisible(), c.container);
        EXPECT_EQ(shownShareButtons(*screen), c.buttons);
        screen->didDisappear();
    }
}

TEST_F(ResultScreensTest, ShareQueuesOneKeptBoxWithTheNetworkAsked)
{
    // The layout must exist before the first box is built; the dialog is given both a left and a
    // right button.
    env.writeLayout(MessageBoxShareReaction::kLayoutFile,
                    "<Dialog name=\"box\" width=\"400\" height=\"300\"><Button name=\"left\" width=\"10\" "
                    "height=\"10\"/><Button name=\"right\" x=\"20\" width=\"10\" height=\"10\"/></Dialog>");
    LayoutReactionResultPortrait screen;
    lay(screen);
    DialogManager& dialogs = *env.application().getDialogManager();
    ShowingDialogsHost host;
    dialogs.setHost(&host);
    // A failed ASSERT returns from the middle of the test, so the cleanup sits in a destructor. It
    // closes the dialogs first and then detaches the host. Being declared after the host and the
    // screen, the guard runs while both are still alive.
    struct HostGuard {
        DialogManager& dialogs;
        ~HostGuard()
        {
            dialogs.closeAll(true);
            dialogs.setHost(nullptr);
        }
    } guard{dialogs};
    show(screen, {{"Steam", false}});
    // Nothing reacted yet in this package: nothing to share, and still handled.
    ASSERT_TRUE(game().getLastReactions().empty());
    // The command counts as handled even with nothing to share; only the queue shows that no box
    // was made.
    EXPECT_TRUE(screen.handleCommand("share", {"facebook"}));
    EXPECT_EQ(dialogs.getQueuedCount(), 0u);

    game().addLastReaction(fireWaterSteam());
    // Runs 30 frames, or 600 ms, to let a box finish opening or closing. The cast gives null if no
    // dialog is up or if it is of another type.
    auto shownBox = [&dialogs]() {
        for (int i = 0; i < 30; ++i)
            dialogs.update(JTime::fromMilliseconds(20));
        return dynamic_cast<MessageBoxShareReaction*>(dialogs.currentDialog());
    };
    MessageBoxShareReaction* first = nullptr;
    // The network asked for last stays until another is asked for.
    struct Share {
        std::vector<std::string> params;
        const char* preferred;
    };
    // The empty parameters in the middle keep "twitter" from the call before, and the last call
    // shows that a new name replaces it.
    for (const Share& share : {Share{{"twitter"}, "twitter"}, Share{{}, "twitter"}, Share{{"facebook"}, "facebook"}}) {
        SCOPED_TRACE(share.preferred);
        EXPECT_TRUE(screen.handleCommand("share", share.params));
        MessageBoxShareReaction* box = shownBox();
        ASSERT_NE(box, nullptr);
        if (first == nullptr)
            first = box;
        // The same object must come back each time: the screen keeps its box, and closing the
        // dialog does not delete it.
        EXPECT_EQ(box, first);
        EXPECT_EQ(box->getPreferredNetwork(), share.preferred);
        dialogs.closeAll(true);
        // The result is ignored; the call only lets the closing finish before the next share.
        shownBox();
    }
}

TEST_F(ResultScreensTest, BackActsOnceAndHandsTheIconsToTheGroupsScreen)
{
    for (bool news : {false, true}) {
        SCOPED_TRACE(news);
        // Planet news that nobody takes still lets the player go back.
        IZembleGame::setCurrent(news ? new NewsProduct : nullptr);
        CountingPortrait screen;
        lay(screen);
        show(screen, {{"Lava", true}, {"Steam", true}, {"Fire", false}, {"Sea", true}, {"Water", false}});
        // Lets the icons reach their places, so the rectangles handed over are the final ones.
        for (int i = 0; i < 20; ++i)
            screen.update(kResultFrame);
        EXPECT_TRUE(screen.handleCommand("back", {}));
        // The second command is still reported as handled but must not reach goBack again.
        EXPECT_TRUE(screen.handleCommand("back", {}));
        EXPECT_EQ(screen.backs, 1);
        const std::string rows = messages().popMessage("GROUPS_INITIAL");
        // With the one message taken out, a second one would show that the repeated command had
        // also handed over.
        EXPECT_FALSE(messages().hasMessage("GROUPS_INITIAL"));
        std::vector<std::string> lines;
        splitString(lines, rows, "\n", true);
        ASSERT_EQ(lines.size(), 5u);
        // One row for each picture in the order of the results: Lava is Rock, Steam is Vapour, Sea
        // is Liquid. Fire and Water are both Basic and keep a row each, so rows are not merged by
        // group.
        const char* groups[] = {"Rock", "Vapour", "Basic", "Liquid", "Basic"};
        for (size_t k = 0; k < 5; ++k) {
            // The expected text comes from the screen's own groupRectRow, so this checks order,
            // group and frame but not the format of a row.
            EXPECT_EQ(lines[k], LayoutReactionResultPortrait::groupRectRow(groups[k],
                                                                          screen.getPictures()[k].icon->getFrame()));
        }
        screen.didDisappear();
        // The group of the first result, Lava, is left for the next screen. Popping it also clears
        // the queue for the second round.
        EXPECT_EQ(messages().popMessage("END_REACTION"), "Rock");
    }
}

TEST_F(ResultScreensTest, PortraitIconsEnterFromBothSides)
{
    LayoutReactionResultPortrait screen;
    lay(screen);
    show(screen, {{"Lava", true}, {"Steam", true}, {"Fire", false}, {"Sea", true}, {"Water", false}});
    // Taken after the screen has appeared but before any update, while the icons still stand at
    // their starting points.
    std::vector<float> starts;
    for (const auto& picture : screen.getPictures())
        starts.push_back(picture.icon->getFrame().x);
    for (int i = 0; i < 20; ++i)
        screen.update(kResultFrame);
    ASSERT_EQ(screen.getPictures().size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        const ofRectangle end = screen.getPictures()[k].icon->getFrame();
        // Of five icons the first three come from the left, starting wholly outside the edge, and
        // the last two from the right.
        if (k < 3)
            EXPECT_LT(starts[k] + end.width, 0.0f) << k;
        else
            EXPECT_GT(starts[k], end.x) << k;
        // The row is centred in the width of 320. If an icon were 50 wide, it would start at (320
        // - 250) / 2 = 35 and go on at 85, 135, 185 and 235.
        EXPECT_FLOAT_EQ(end.x, (320.0f - 5 * end.width) / 2 + static_cast<float>(k) * end.width) << k;
    }
    screen.didDisappear();
}

TEST_F(ResultScreensTest, LandscapeColumnsShareTheWidestCell)
{
    LayoutReactionResultLandscape screen;
    // Laid out by hand rather than with lay, because the expected positions depend on these exact
    // heights and widths.
    screen.setFrame(ofRectangle(0, 0, 1024, 768));
    // Group pictures 48 x 48 at height 60 are 60 wide; element borders 80 x 100
    // at height 125 are 100 wide: the column is 100.
    Widget* groups = addResultChild(screen, "groups", ofRectangle(0, 100, 600, 60));
    Widget* elements = addResultChild(screen, "elements", ofRectangle(0, 300, 600, 125));
    show(screen, {{"Steam", true}, {"Sea", true}, {"Lava", false}});
    std::vector<float> icons;
    std::vector<float> pictures;
    for (Widget* child : groups->getChildren())
        icons.push_back(child->getFrame().x);
    for (Widget* child : elements->getChildren())
        pictures.push_back(child->getFrame().x);
    // Three columns of 100 centred in 600 start at (600 - 300) / 2 = 150. A group icon 60 wide is
    // centred in its column, which adds (100 - 60) / 2 = 20; the element pictures fill theirs and
    // add nothing.
    EXPECT_EQ(icons, (std::vector<float>{150 + 20, 250 + 20, 350 + 20}));
    EXPECT_EQ(pictures, (std::vector<float>{150, 250, 350}));
    screen.didDisappear();
    // The icons belong to the showing, and the holder must be empty before the next one fills it.
    EXPECT_TRUE(groups->getChildren().empty());
}

// The particle widgets of the new pictures, as "picture index:widget name".
std::vector<std::string> particlesOf(const std::vector<ElementImage*>& pictures)
{
    std::vector<std::string> out;
    for (size_t k = 0; k < pictures.size(); ++k) {
        for (Widget* child : pictures[k]->getChildren()) {
            // Pictures may have other children as well; the cast picks out the particles.
            if (auto* particles = dynamic_cast<ParticleWidget*>(child)) {
                out.push_back(std::to_string(k) + ":" + particles->getName());
                EXPECT_EQ(particles->getFile(), "particles/new.ps");
                // The particles sit on the pivot of their picture, in the picture's own
                // coordinates.
                EXPECT_FLOAT_EQ(particles->getPosition().x, pictures[k]->getPivot().x);
                EXPECT_FLOAT_EQ(particles->getPosition().y, pictures[k]->getPivot().y);
            }
        }
    }
    return out;
}

TEST_F(ResultScreensTest, NewPicturesGetParticlesAndTheQuoteAndStatusBarFollowTheReaction)
{
    for (bool portrait : {true, false}) {
        SCOPED_TRACE(portrait);
        std::unique_ptr<LayoutReactionResult> screen = makeResultScreen(portrait);
        lay(*screen);
        // Has to be set before willAppear for the new pictures to get this file.
        screen->set("particleSystemName", "particles/new.ps");
        // The bar is the pane controller (portrait here) or holds it as its
        // "controller" (landscape here).
        auto* bar = new PaneControllerWidget();
        bar->setName(portrait ? "status_bar" : "controller");
        bar->setOwnedByParent(true);
        // In portrait the controller hangs directly on the screen under the name "status_bar"; in
        // landscape a plain widget of that name stands between them. The screen has to find it
        // either way.
        Widget* holder = portrait ? screen.get() : addResultChild(*screen, "status_bar", ofRectangle(0, 0, 320, 40));
        holder->addChild(bar, 0, true);
        addResultChild(*bar, "main", ofRectangle(0, 0, 320, 40));
        auto* quote = new QuoteWidget();
        quote->setName("quote");
        quote->setOwnedByParent(true);
        screen->addChild(quote, 0, true);

        // Written out because resultDocument has no sources, which the quote needs. Steam appears
        // twice to show how repeats are treated.
        messages().addMessage("REACTION_RESULT",
                              "{\"game\":\"first\",\"results\":[{\"name\":\"Steam\",\"new\":true},"
                              "{\"name\":\"Fire\",\"new\":false},{\"name\":\"Steam\",\"new\":true}],"
                              "\"sources\":[\"Fire\",\"Water\"]}");
        screen->willAppear();
        screen->didAppear();
        std::vector<ElementImage*> pictures;
        // The portrait screen lists its pictures itself; for landscape they are read from the
        // children of "elements", which must then hold nothing but pictures.
        if (portrait) {
            for (const auto& entry : dynamic_cast<LayoutReactionResultPortrait&>(*screen).getPictures())
                pictures.push_back(entry.picture);
        } else {
            for (Widget* child : screen->findChild("elements", false)->getChildren())
                pictures.push_back(dynamic_cast<ElementImage*>(child));
        }
        ASSERT_EQ(pictures.size(), 3u);
        // The old Fire at index 1 gets none. The widget names number the particles, not the
        // pictures, so the second one is "1" although it sits on picture 2.
        EXPECT_EQ(particlesOf(pictures), (std::vector<std::string>{"0:0", "2:1"}));
        // The pane is checked only after a few frames have run.
        for (int i = 0; i < 5; ++i)
            screen->update(kResultFrame);
        EXPECT_EQ(bar->getCurrentPane(), "main");
        // The sources are joined into a single key, while the results stay separate. Steam, Fire,
        // Steam comes back as Fire, Steam: without repeats and in alphabetical order.
        EXPECT_EQ(quote->getSourceKeys(), std::vector<std::string>{"FireWater"});
        EXPECT_EQ(quote->getResultKeys(), (std::vector<std::string>{"Fire", "Steam"}));
        screen->didDisappear();
    }
}

TEST_F(ResultScreensTest, OldResultsThankInAFifthOfTheShowings)
{
    // The library owns the factory it is given.
    auto* fakes = new audiotest::FakeFactory;
    // Must be in place before the manager loads, so that the sounds are made by the fakes.
    SoundFactory::setInstance(fakes);
    audiotest::FakeFactory& factory = *fakes;
    TempDir sounds;
    // Four bytes are enough as content, since the fakes stand in for real decoding.
    for (const char* file : {"old.wav", "thanks.wav", "new.wav"})
        sounds.write(file, "RIFF");
    sounds.write("sounds.xml", "<Sounds><Sound name=\"old_element\" preload=\"1\">old.wav</Sound>"
                               "<Voice name=\"orin_thanks\" preload=\"1\">thanks.wav</Voice>"
                               "<Voice name=\"new_element\" preload=\"1\">new.wav</Voice></Sounds>");
    SoundManager& manager = *env.application().getSoundManager();
    // The entries are marked for preloading, so their fakes can be looked up right after this
    // call.
    manager.load(sounds.file("sounds.xml"));
    audiotest::FakeSound* old = factory.sound(sounds.file("old.wav"));
    audiotest::FakeSound* thanks = factory.sound(sounds.file("thanks.wav"));
    ASSERT_NE(old, nullptr);
    ASSERT_NE(thanks, nullptr);
    // A fixed seed makes the number of thanks the same on each run, so the tolerance below cannot
    // fail by chance.
    ofSeedRandom(31);
    const int showings = 300;
    {
        // The inner block destroys the screen before the sounds and the factory are taken away.
        LayoutReactionResultLandscape screen;
        lay(screen);
        for (int i = 0; i < showings; ++i) {
            show(screen, {{"Fire", false}});
            screen.didDisappear();
        }
        // A new result plays its own voice, never the thanks.
        const int before = thanks->starts.load();
        show(screen, {{"Steam", true}});
        screen.didDisappear();
        EXPECT_EQ(thanks->starts.load(), before);
        EXPECT_EQ(factory.sound(sounds.file("new.wav"))->starts.load(), 1);
    }
    // Exactly one start for each showing of an old result: the thanks come on top of this sound
    // and do not replace it. The new Steam has not added one either.
    EXPECT_EQ(old->starts.load(), showings);
    // With 300 showings a fifth is 60, and the allowed distance is 300 * 3 / 100 = 9, so 51 to 69
    // pass.
    EXPECT_NEAR(thanks->starts.load(), showings / 5, showings * 3 / 100);
    // The sounds go before the factory that made them. Since the library owns the factory, the
    // pointers to the fakes must not be used after the reset, which is why the counts are read
    // first.
    manager.clear();
    SoundFactory::setInstance(nullptr);
}

} // namespace
