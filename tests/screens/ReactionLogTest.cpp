// The reaction and notification log: entries by time with the newest at the
// bottom, reaction slots and widths, notification items (click command, icon
// fitting and a missing icon), the new-entry count, and the image references
// given back after the log is cleared while shown.
#include "ScreensTestSupport.h"

#include "menus/NotificationInfo.h"
#include "menus/NotificationInfo2.h"
#include "menus/NotificationMng.h"
#include "model/Game.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "screens/ElementImage.h"
#include "screens/NotificationLogItem.h"
#include "screens/ReactionLogItem.h"
#include "screens/ReactionLogWidget.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

LogicReactionInfo logReaction(const std::vector<std::string>& sources, const std::vector<std::string>& results)
{
    ReactionSource from;
    for (const std::string& name : sources)
        from.insert(name);
    ReactionResult to;
    for (const std::string& name : results)
        to.insert(name);
    return LogicReactionInfo(from, to);
}

class ReactionLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.makeCurrentGame();
        env.application().createNotifications();
        env.addPicture("icons/tall.png", 20, 40);
        env.addPicture("icons/wide.png", 40, 20);
        std::string slots;
        for (int k = 1; k <= 5; ++k)
            slots += "<Widget name=\"" + std::to_string(k) + "\" x=\"" + std::to_string((k - 1) * 50) +
                     "\" y=\"0\" width=\"40\" height=\"40\" visible=\"0\"/>";
        env.writeLayout("log/reaction_item.xml", "<Widget width=\"300\" height=\"40\">" + slots + "</Widget>");
        env.writeLayout("log/notification_item.xml",
                        "<Widget width=\"300\" height=\"40\"><Button name=\"clicker\" width=\"300\" height=\"40\"/>"
                        "<Image name=\"1\" x=\"0\" y=\"0\" width=\"40\" height=\"40\"/>"
                        "<Text name=\"2\" x=\"50\" y=\"0\" width=\"200\" height=\"40\"/></Widget>");
        env.writeLayout("log/log.xml", "<Widget width=\"320\" height=\"200\"><ReactionLogWidget name=\"log\" "
                                       "width=\"320\" height=\"150\" reaction_item_xml=\"reaction_item.xml\" "
                                       "notification_item_xml=\"notification_item.xml\"/></Widget>");
        root.loadXmlFile("log/log.xml");
        log = root.findChildAs<ReactionLogWidget>("log", false);
        ASSERT_NE(log, nullptr);
    }
    void TearDown() override { GameClock::release(); }

    Game& game() { return *env.application().getGameFlow()->getCurrentGame(); }
    NotificationMng& notifications() { return *env.application().getNotificationMng(); }
    void addReactionAt(int64_t time, const std::vector<std::string>& sources, const std::vector<std::string>& results)
    {
        GameClock::fix(time);
        game().addLastReaction(logReaction(sources, results));
    }
    // The notification is made at the time (it takes its stamp from the clock).
    template <class Make>
    void addNotificationAt(int64_t time, Make make)
    {
        GameClock::fix(time);
        notifications().add(make());
    }
    void show()
    {
        root.willAppear();
        root.didAppear();
    }
    void hide()
    {
        root.willDisappear();
        root.didDisappear();
    }
    std::vector<Widget*> items() const
    {
        std::vector<Widget*> out;
        for (Widget* child : log->getChildren()) {
            if (child != nullptr)
                out.push_back(child);
        }
        return out;
    }

    ScreensEnvironment env;
    Widget root;
    ReactionLogWidget* log = nullptr;
};

TEST_F(ReactionLogTest, EntriesListByTimeWithTheNewestAtTheBottomInView)
{
    addReactionAt(10, {"Fire", "Water"}, {"Steam"});
    addNotificationAt(20, [] { return new NotificationInfo("HINT_RECHARGED", "icons/tall.png", "", "", ""); });
    addReactionAt(30, {"Earth", "Fire"}, {"Lava"});
    addNotificationAt(40, [] {
        return new NotificationInfo2("EPISODE_UNLOCKED %s", "second", "", "layout", "Shop", "");
    });
    addReactionAt(50, {"Water", "Water"}, {"Sea"});
    EXPECT_EQ(log->getReactionItemXml(), "log/reaction_item.xml");
    show();

    const std::vector<Widget*> shown = items();
    ASSERT_EQ(shown.size(), 5u);
    const int64_t times[] = {10, 20, 30, 40, 50};
    for (size_t i = 0; i < shown.size(); ++i) {
        const bool reaction = i % 2 == 0;
        EXPECT_EQ(dynamic_cast<ReactionLogItem*>(shown[i]) != nullptr, reaction) << i;
        EXPECT_EQ(dynamic_cast<NotificationLogItem*>(shown[i]) != nullptr, !reaction) << i;
        std::string description;
        shown[i]->describe(description);
        EXPECT_NE(description.find(" time=" + std::to_string(times[i])), std::string::npos) << description;
    }
    // The newest item's bottom edge is the log's bottom edge.
    const ofRectangle last = shown.back()->getFrame();
    EXPECT_FLOAT_EQ(log->getContent()->getFrame().y + last.y + last.height, 150.0f);
    EXPECT_LT(log->getContent()->getFrame().y, 0.0f);

    // The text of a substituting kind fills its value; the click command is kept.
    auto* second = dynamic_cast<NotificationLogItem*>(shown[3]);
    EXPECT_EQ(second->findChildAs<Label>("2", true)->getText(), "EPISODE_UNLOCKED second");
    const std::vector<Command>& commands = second->findChildAs<JButton>("clicker", true)->getClickCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].cmd, "layout");
    ASSERT_EQ(commands[0].params.size(), 1u);
    EXPECT_EQ(commands[0].params[0], "Shop");
    // Without a click command the clicker has none.
    auto* first = dynamic_cast<NotificationLogItem*>(shown[1]);
    EXPECT_TRUE(first->findChildAs<JButton>("clicker", true)->getClickCommands().empty());

    // The log does not change while shown.
    addReactionAt(60, {"Air", "Fire"}, {"Energy"});
    EXPECT_EQ(items().size(), 5u);
    hide();
    EXPECT_TRUE(items().empty());
}

TEST_F(ReactionLogTest, ReactionSlotsTakeSourcesThenResultsAndTheWidthEndsAtTheLastResult)
{
    addReactionAt(10, {"Fire", "Sea"}, {"Salt", "Steam", "Stone"});
    addReactionAt(20, {"Fire", "Water"}, {});
    show();
    const std::vector<Widget*> shown = items();
    ASSERT_EQ(shown.size(), 2u);
    const char* const expected[] = {"Fire", "Sea", "Salt", "Steam", "Stone"};
    for (int k = 1; k <= 5; ++k) {
        Widget* slot = shown[0]->findChild(std::to_string(k), false);
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(slot->isVisible());
        ASSERT_EQ(slot->getChildren().size(), 1u);
        auto* picture = dynamic_cast<ElementImage*>(slot->getChildren()[0]);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getElementName(), expected[k - 1]);
    }
    EXPECT_FLOAT_EQ(shown[0]->getFrame().width, 4 * 50.0f + 40.0f);
    // No result slot filled: width 0.
    EXPECT_FLOAT_EQ(shown[1]->getFrame().width, 0.0f);

    // Sharing is hidden by default: a click does nothing.
    log->buttonClicked(dynamic_cast<JButton*>(shown[0]));
    EXPECT_EQ(env.application().getDialogManager()->getQueuedCount(), 0u);
}

// A name that hangs below its tile or wraps makes its row taller: the row
// keeps the room its layout leaves below the slots below its lowest tile or
// name, so that each name stays beside its own tile, clear of the next row.
TEST_F(ReactionLogTest, ARowIsAsTallAsItsTilesAndNamesReachWithTheLayoutsRoomBelow)
{
    env.addFont("element", 20);
    // Slots 40 high from 4, the row 6 below them; the pictures are 100 high.
    std::string slots;
    for (int k = 1; k <= 5; ++k)
        slots += "<Widget name=\"" + std::to_string(k) + "\" x=\"" + std::to_string((k - 1) * 90) +
                 "\" y=\"4\" width=\"40\" height=\"40\" visible=\"0\"/>";
    env.writeLayout("log/reaction_item.xml", "<Widget width=\"440\" height=\"50\">" + slots + "</Widget>");
    addReactionAt(10, {"Fire", "Water"}, {"Steam"});
    addReactionAt(20, {"Fire", "One two three"}, {"Sea"});
    addReactionAt(30, {"Air", "Fire"}, {});
    show();
    const std::vector<Widget*> shown = items();
    ASSERT_EQ(shown.size(), 3u);
    std::vector<float> lowest;
    for (Widget* item : shown) {
        float bottom = 0;
        for (int k = 1; k <= 5; ++k) {
            Widget* slot = item->findChild(std::to_string(k), false);
            if (slot == nullptr || slot->getChildren().empty())
                continue;
            auto* picture = dynamic_cast<ElementImage*>(slot->getChildren()[0]);
            ASSERT_NE(picture, nullptr);
            ofRectangle caption;
            ASSERT_TRUE(picture->getCaptionBlock(caption));
            bottom = std::max({bottom, 4 + picture->getFrame().height, 4 + caption.y + caption.height});
        }
        lowest.push_back(bottom);
    }
    // One line stays inside the 100-unit tile; three hang below it.
    EXPECT_FLOAT_EQ(lowest[0], 104.0f);
    EXPECT_GT(lowest[1], 104.0f + 5.0f);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(shown[i]->getFrame().height, std::ceil(lowest[i] + 6.0f)) << i;
    // Stacked by their heights, each row below the last one's names.
    EXPECT_FLOAT_EQ(shown[1]->getFrame().y, shown[0]->getFrame().y + shown[0]->getFrame().height);
    EXPECT_FLOAT_EQ(shown[2]->getFrame().y, shown[1]->getFrame().y + shown[1]->getFrame().height);
    EXPECT_GT(shown[1]->getFrame().height, shown[0]->getFrame().height);
}

TEST_F(ReactionLogTest, IconsAreFittedAndAMissingOneGivesItsPlaceToTheText)
{
    addNotificationAt(10, [] { return new NotificationInfo("A", "icons/tall.png", "", "", ""); });
    addNotificationAt(20, [] { return new NotificationInfo("B", "icons/wide.png", "", "", ""); });
    addNotificationAt(30, [] { return new NotificationInfo("C", "icons/missing.png", "", "", ""); });
    show();
    const std::vector<Widget*> shown = items();
    ASSERT_EQ(shown.size(), 3u);
    const ofRectangle tall = shown[0]->findChild("1", true)->getFrame();
    EXPECT_FLOAT_EQ(tall.x, 10.0f);
    EXPECT_FLOAT_EQ(tall.width, 20.0f);
    EXPECT_FLOAT_EQ(tall.height, 40.0f);
    const ofRectangle wide = shown[1]->findChild("1", true)->getFrame();
    EXPECT_FLOAT_EQ(wide.y, 10.0f);
    EXPECT_FLOAT_EQ(wide.height, 20.0f);
    const ofRectangle text = shown[2]->findChild("2", true)->getFrame();
    EXPECT_FLOAT_EQ(text.x, 0.0f);
    EXPECT_FLOAT_EQ(text.width, 240.0f);
    // The item's width ends at the text's right edge.
    EXPECT_FLOAT_EQ(shown[2]->getFrame().width, 240.0f);
    EXPECT_FLOAT_EQ(shown[0]->getFrame().width, 250.0f);
}

TEST_F(ReactionLogTest, OpeningResetsTheNewCountAndClosingGivesBackEveryIcon)
{
    ImageManager& cache = env.cache();
    const unsigned tallBefore = cache.getReferenceCount("icons/tall.png");
    EXPECT_EQ(notifications().getNewInLogCount(), 0);
    show();
    EXPECT_EQ(notifications().getNewInLogCount(), 0);
    hide();

    addNotificationAt(10, [] { return new NotificationInfo("A", "icons/tall.png", "", "", ""); });
    addNotificationAt(20, [] { return new NotificationInfo("B", "icons/tall.png", "", "", ""); });
    EXPECT_EQ(notifications().getNewInLogCount(), 2);
    show();
    EXPECT_EQ(notifications().getNewInLogCount(), 0);
    EXPECT_EQ(cache.getReferenceCount("icons/tall.png"), tallBefore + 2);
    // The notification log is cleared (a reload) while the log is shown.
    notifications().clear();
    for (int i = 0; i < 3; ++i)
        root.update(JTime::fromMilliseconds(20));
    hide();
    EXPECT_EQ(cache.getReferenceCount("icons/tall.png"), tallBefore);
    // Shown again: nothing is listed, nothing is taken.
    show();
    EXPECT_TRUE(items().empty());
    hide();
    EXPECT_EQ(cache.getReferenceCount("icons/tall.png"), tallBefore);
}

} // namespace
