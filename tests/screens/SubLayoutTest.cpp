// The sub-layout screen (a sub-layout in one half, covered widgets, the
// handler "cur_sublayout", back, disappearing, a purge while shown) and the
// artifacts badge.
#include "ScreensTestSupport.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/EventDispatcher.h"
#include "core/MessageQueue.h"
#include "model/IZembleGame.h"
#include "screens/ArtifactsBadge.h"
#include "screens/LayoutCustomChangeWidget.h"
#include "ui/LayoutManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A product object that announces two new artifacts.
class AnnouncingProduct : public IZembleGame {
public:
    void init() override {}
    void shutdown() override {}
    void afterNotificationPlan() override {}
    void announceNewArtifacts() override
    {
        ++announced;
        // The 2 travels as the second value. The badge test below expects it to come out as shown
        // index 1.
        sendNamedEvent("NEW_ARTIFACTS", EventValue(), EventValue(2u));
    }
    int announced = 0;
};

// Looks the handler up by address and searches the names the dispatcher holds for it, so a test
// can tell which object owns a name and not just that somebody does.
bool holdsName(const CommandHandler* handler, const std::string& name)
{
    const std::vector<std::string> names = CommandDispatcher::instance().namesOf(handler);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Every test starts with the screen already appeared and no sub-layout shown. "left" and "gallery"
// give the same size and no x, so they claim the same half, while "right" starts at 160; that
// makes "gallery" the natural widget to be covered.
class SubLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setLandscape(false);
        env.writeLayout("desc.xml", "<Layout width=\"160\" height=\"300\"><Widget name=\"text\" width=\"160\" "
                                    "height=\"40\"/></Layout>");
        // Only the definition is registered here. The name "ArtifactsDesc" is what the commands
        // pass as their first parameter and what desc() looks up.
        env.application().getLayoutManager()->loadLayoutsText(
            "<Layouts aspect=\"portrait\"><Layout name=\"ArtifactsDesc\" xml=\"desc.xml\" class=\"Layout\"/>"
            "</Layouts>",
            "layouts.xml");
        env.writeLayout("menu.xml", "<Layout><Widget name=\"left\" width=\"160\" height=\"300\"/>"
                                    "<Widget name=\"right\" x=\"160\" width=\"160\" height=\"300\"/>"
                                    "<Widget name=\"gallery\" width=\"160\" height=\"300\"/></Layout>");
        screen = std::make_unique<LayoutCustomChangeWidget>();
        screen->loadXmlFile("menu.xml");
        screen->willAppear();
        screen->didAppear();
        gallery = screen->findChild("gallery", false);
    }
    // The screen goes while the environment is still up. The gallery pointer belongs to the
    // screen's widget tree and must not be used after this.
    void TearDown() override { screen.reset(); }

    bool command(const std::string& word, const std::vector<std::string>& params)
    {
        return screen->handleCommand(word, params);
    }
    // Null means that no such layout is live at the moment, even though its definition stays
    // registered, so the tests use this to ask whether the sub-layout exists.
    Layout* desc() { return env.application().getLayoutManager()->findLayout("ArtifactsDesc"); }

    // Declared before the screen so that it is destroyed after it: members go in reverse order.
    ScreensEnvironment env;
    std::unique_ptr<LayoutCustomChangeWidget> screen;
    Widget* gallery = nullptr;
};

TEST_F(SubLayoutTest, OnRightShowsTheSubLayoutInItsContainerAndAgainInPlace)
{
    // Before the first command the name is a single space, not an empty string.
    EXPECT_EQ(screen->getCurrentSubLayout(), " ");
    // Both words are given "left" and both must end up there: the container comes from the second
    // parameter, not from the word. The second pass also shows the same sub-layout again while it
    // is already in place.
    for (const char* word : {"on_right", "on_left"}) {
        screen->addCoveredWidget(gallery);
        EXPECT_TRUE(command(word, {"ArtifactsDesc", "left"}));
        Layout* shown = desc();
        ASSERT_NE(shown, nullptr) << word;
        EXPECT_EQ(shown->getParent(), screen->findChild("left", false));
        EXPECT_FALSE(gallery->isVisible());
        EXPECT_TRUE(holdsName(shown, "cur_sublayout"));
        EXPECT_TRUE(shown->isShown());
    }
    // One parameter: nothing changes.
    EXPECT_FALSE(command("on_left", {"ArtifactsDesc"}));
    EXPECT_FALSE(command("other", {}));
    std::string description;
    // The name must have survived the two refused commands just above.
    screen->describe(description);
    EXPECT_NE(description.find(" sub=ArtifactsDesc"), std::string::npos);

    // Disappearing takes the sub-layout away and shows the covered widgets.
    Layout* shown = desc();
    screen->willDisappear();
    screen->didDisappear();
    EXPECT_EQ(desc(), nullptr);
    // The object must still be alive here although the registry no longer finds it, so nothing
    // that frees retired layouts may run before this read.
    EXPECT_EQ(shown->getParent(), nullptr);
    // With the name released, dispatching to it finds no handler and returns false.
    EXPECT_FALSE(CommandDispatcher::instance().dispatch(Command("x", {}, "cur_sublayout")));
    EXPECT_TRUE(gallery->isVisible());
    EXPECT_EQ(screen->getCoveredCount(), 0u);
}

TEST_F(SubLayoutTest, BackWithoutHistoryLeavesTheScreenAndEmptiesTheArtifactChoice)
{
    MessageQueue& messages = env.application().getMessageQueue();
    // Queued before the command, or the pop at the end would find nothing whether or not "back"
    // had emptied the queue.
    messages.addMessage("artifact_open_info", "{\"id\":\"a1\"}");
    EXPECT_TRUE(command("on_right", {"ArtifactsDesc", "right"}));
    EXPECT_TRUE(command("back", {}));
    EXPECT_EQ(messages.popMessage("artifact_open_info"), "");
    // The sub-layout stays until the screen disappears.
    EXPECT_NE(desc(), nullptr);
}

TEST_F(SubLayoutTest, ASubLayoutPurgedWhileShownLeavesNoHandler)
{
    EXPECT_TRUE(command("on_right", {"ArtifactsDesc", "left"}));
    ASSERT_NE(desc(), nullptr);
    LayoutManager& registry = *env.application().getLayoutManager();
    // Purging takes the sub-layout from the registry and the next call deletes what was retired.
    // The screen is named as the one to keep, so it lives on after its sub-layout has gone.
    registry.purgeAllExcept(screen.get());
    registry.deleteRetired();
    // A name left behind would send this command to a deleted layout.
    EXPECT_FALSE(CommandDispatcher::instance().dispatch(Command("x", {}, "cur_sublayout")));
    // Disappearing after the purge releases nothing it does not hold.
    screen->willDisappear();
    screen->didDisappear();
    screen->willAppear();
    // The definition outlives the purge, so the same command can build the sub-layout anew.
    EXPECT_TRUE(command("on_left", {"ArtifactsDesc", "left"}));
    EXPECT_NE(desc(), nullptr);
}

// The path under test: the root appears, the badge has the current product announce, the product
// sends NEW_ARTIFACTS, and the badge, listening through its "events" attribute, picks a picture.
// The attribute and the sent name must match.
TEST_F(SubLayoutTest, ArtifactsBadgeHasTheProductAnnounceNewArtifacts)
{
    env.writeLayout("badge.xml", "<Widget><ArtifactsBadge name=\"badge\" events=\"NEW_ARTIFACTS\" width=\"20\" "
                                 "height=\"20\"><File>b1.png</File><File>b2.png</File><File>b3.png</File>"
                                 "</ArtifactsBadge></Widget>");
    env.addPicture("b1.png", 20, 20);
    env.addPicture("b2.png", 20, 20);
    env.addPicture("b3.png", 20, 20);
    Widget root;
    root.loadXmlFile("badge.xml");
    auto* badge = root.findChildAs<ArtifactsBadge>("badge", false);
    ASSERT_NE(badge, nullptr);
    // Without a product object nothing is announced.
    root.willAppear();
    EXPECT_EQ(badge->getShownIndex(), -1);
    // Ends the first appearance, so that the next willAppear is a new one and asks again.
    root.didDisappear();

    auto* product = new AnnouncingProduct();
    IZembleGame::setCurrent(product);
    root.willAppear();
    EXPECT_EQ(product->announced, 1);
    EXPECT_EQ(badge->getShownIndex(), 1);
    root.didDisappear();
    // The current product is shared by the whole process; cleared so that later tests start
    // without one.
    IZembleGame::setCurrent(nullptr);
}

} // namespace
