// What the game screens must survive with every picture reference given back:
// focus loss mid-flight, missing optional children, unknown elements in a
// document, the groups screen's resources purged while it shows.
#include "ScreensTestSupport.h"

#include "core/MessageQueue.h"
#include "menus/NotificationInfo.h"
#include "menus/NotificationMng.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "screens/LayoutGroups.h"
#include "screens/LayoutReaction.h"
#include "screens/LayoutReactionResultLandscape.h"
#include "screens/LayoutReactionResultPortrait.h"
#include "ui/JImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const JTime kSurviveFrame = JTime::fromMilliseconds(20);

// Marks a heap-allocated child as owned by its parent before adding it, so a test can pass `new`
// directly and delete nothing. The returned pointer allows nesting, as toolbar, log and badge do
// below, and is good only while the parent keeps the child.
template <class T>
T* addSurviveChild(Widget& parent, T* child, const ofRectangle& frame)
{
    child->setOwnedByParent(true);
    child->setFrame(frame);
    parent.addChild(child, 0, true);
    return child;
}

class ScreensSurviveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.makeCurrentGame();
        for (const char* name : {"interface/new_element.png", "interface/new3.png", "interface/pentagram_03_1.png",
                                 "interface/pentagram_03_2.png", "interface/pentagram_03_3.png"})
            env.addPicture(name, 20, 20);
    }
    // Adds up the counts of every cache entry. Tests compare the sum with one taken before the
    // screen existed, not with zero, so references held by the environment do not matter.
    int heldReferences()
    {
        int sum = 0;
        for (const ImageManager::EntryInfo& entry : env.cache().dumpEntries())
            sum += entry.refCount;
        return sum;
    }
    MessageQueue& messages() { return env.application().getMessageQueue(); }

    ScreensEnvironment env;
};

// One document serves as input to both kinds of reaction screen. "Nope" has a malformed rectangle
// and "Unknown" is no known element, so two usable results remain of the three.
const char* const kSurviveDocument =
    "{\"game\":\"first\",\"elements\":[{\"name\":\"Fire\",\"rect\":\"0,0,80,100\"},{\"name\":\"Nope\","
    "\"rect\":\"x\"}],\"results\":[{\"name\":\"Steam\",\"new\":true},{\"name\":\"Unknown\",\"new\":true},"
    "{\"name\":\"Sea\",\"new\":true}],\"cost\":2}";

TEST_F(ScreensSurviveTest, TheReactionScreenLosesFocusMidFlight)
{
    // Taken before the inner scope opens; the last check, after that scope, therefore covers the
    // screen's destructor too.
    const int before = heldReferences();
    {
        LayoutReaction screen;
        addSurviveChild(screen, new Widget("elements"), ofRectangle(0, 0, 300, 300));
        addSurviveChild(screen, new JImage("reaction_pentagram"), ofRectangle(0, 0, 10, 10));
        messages().addMessage("REACTION_ELEMENTS", kSurviveDocument);
        screen.willAppear();
        // The reaction screen keeps all three results, "Unknown" included; the result screens
        // below drop it.
        EXPECT_EQ(screen.getResults().size(), 3u);
        // Ten frames of 20 ms make 200 ms, which leaves the flight unfinished when focus goes.
        for (int i = 0; i < 10; ++i)
            screen.update(kSurviveFrame);
        screen.lostFocus();
        std::string parameter;
        screen.takeParameter(parameter);
        EXPECT_EQ(parameter, "Groups");
        screen.didDisappear();
        EXPECT_EQ(heldReferences(), before);
        // Shown again without any child at all.
        screen.removeAllChildren();
        // The document is posted anew before each showing, because willAppear is what reads it.
        messages().addMessage("REACTION_ELEMENTS", kSurviveDocument);
        screen.willAppear();
        // This second showing is never ended by didDisappear, so the destructor alone has to give
        // the references back.
        screen.update(kSurviveFrame);
    }
    EXPECT_EQ(heldReferences(), before);
}

TEST_F(ScreensSurviveTest, ResultScreensSkipUnknownResultsAndMissingChildren)
{
    // Read once outside the loop, so both orientations must return to the same sum.
    const int before = heldReferences();
    for (bool portrait : {true, false}) {
        SCOPED_TRACE(portrait);
        std::unique_ptr<LayoutReactionResult> screen = makeResultScreen(portrait);
        // Without "groups" nothing is laid out.
        messages().addMessage("REACTION_RESULT", kSurviveDocument);
        screen->willAppear();
        screen->didAppear();
        EXPECT_TRUE(screen->getEntries().empty());
        screen->didDisappear();

        addSurviveChild(*screen, new Widget("groups"), ofRectangle(0, 400, 320, 100));
        addSurviveChild(*screen, new Widget("elements"), ofRectangle(0, 200, 320, 150));
        messages().addMessage("REACTION_RESULT", kSurviveDocument);
        screen->willAppear();
        screen->didAppear();
        // "Steam" and "Sea" are laid out and both are marked new, hence two entries and two new
        // ones.
        EXPECT_EQ(screen->getEntries().size(), 2u);
        EXPECT_EQ(screen->getNewCount(), 2u);
        screen->update(kSurviveFrame);
        screen->lostFocus();
        screen->didDisappear();
        EXPECT_EQ(heldReferences(), before);
        // Destroyed while showing.
        messages().addMessage("REACTION_RESULT", kSurviveDocument);
        // Only willAppear runs here, with neither didAppear nor didDisappear, so the destructor
        // meets a half-shown screen that already holds pictures.
        screen->willAppear();
        screen.reset();
        EXPECT_EQ(heldReferences(), before);
    }
}

TEST_F(ScreensSurviveTest, TheGroupsScreenIsPurgedWhileItShows)
{
    const int before = heldReferences();
    // The manager must be created before the loop below asks for it.
    env.application().createNotifications();
    for (int i = 0; i < 4; ++i)
        env.application().getNotificationMng()->add(new NotificationInfo("KEY", "", "", "", ""));
    {
        LayoutGroups screen;
        screen.setFrame(ofRectangle(0, 0, 320, 568));
        // The badge is nested as toolbar, log, badge; with the four notifications waiting its
        // picture is expected to be "interface/new3.png".
        Widget* toolbar = addSurviveChild(screen, new Widget("toolbar"), ofRectangle());
        Widget* log = addSurviveChild(*toolbar, new Widget("log"), ofRectangle());
        addSurviveChild(*log, new JImage("badge"), ofRectangle(0, 0, 10, 10));
        screen.willAppear();
        for (int i = 0; i < 12; ++i)
            screen.update(kSurviveFrame);
        screen.openFirstFromGrid("Basic");
        for (int i = 0; i < 5; ++i)
            screen.update(kSurviveFrame);
        ASSERT_EQ(screen.getBadgeImage(), "interface/new3.png");
        // Purges while the screen is still showing. The badge's count must drop to 0 at once, and
        // the next update must cope with the pictures gone.
        screen.unloadResources();
        EXPECT_EQ(env.cache().getReferenceCount("interface/new3.png"), 0u);
        screen.update(kSurviveFrame);
        screen.didDisappear();
        // A second purge after hiding must not give any reference back twice, which would leave
        // the final sum off.
        screen.unloadResources();
    }
    EXPECT_EQ(heldReferences(), before);
}

} // namespace
