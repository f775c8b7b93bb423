// The notification popup over a small log: when it may show, when an entry
// counts as shown, the pause for dialogs, and a reload of the log while an
// entry is on screen.
#include "../bonus/BonusTestSupport.h"

#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "menus/NotificationInfo.h"
#include "menus/NotificationMng.h"
#include "online/NotificationWidget.h"
#include "ui/Dialog.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <memory>

using namespace bonustest;

namespace {

// Drives the popup by hand: step() passes the time, end() stands in for the end of the animation,
// and the entries come from a log emptied in SetUp.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.start();
        log = env.app().getNotificationMng();
        ASSERT_NE(log, nullptr);
        log->clear();
        widget.addChild(clicker.get(), 0, false);
        widget.addChild(message.get(), 0, false);
        widget.addChild(icon.get(), 0, false);
        shows = std::make_unique<EventLog>(std::vector<std::string>{"show_achi"});
    }
    // The popup is taken down while the environment is still alive, so an icon it still holds can
    // be released.
    void TearDown() override { widget.didDisappear(); }

    NotificationInfo* add(const std::string& key, const std::string& iconPath, const std::string& command = "")
    {
        // The fixture never deletes the entry. The returned pointer is for comparing with
        // getCurrent() and must not be used after the log is reloaded.
        auto* entry = new NotificationInfo(key, iconPath, command, command.empty() ? "" : "Groups", "");
        log->add(entry);
        return entry;
    }
    void step(double seconds)
    {
        widget.update(JTime::fromMilliseconds(seconds * 1000.0));
    }
    void end() { sendNamedEvent(kEventAchievementAnimationEnd); }

    BonusEnvironment env;
    NotificationMng* log = nullptr;
    std::unique_ptr<JButton> clicker = std::make_unique<JButton>("clicker");
    std::unique_ptr<Label> message = std::make_unique<Label>("msg");
    std::unique_ptr<JImage> icon = std::make_unique<JImage>("icon");
    // Declared after its children and the environment, so it is destroyed before them.
    NotificationWidget widget;
    std::unique_ptr<EventLog> shows;
};

} // namespace

TEST_F(PopupTest, EntriesShowOneAtATimeAfterTheScreenAllowsIt)
{
    NotificationInfo* first = add("FIRST", "icons/mana.png", "layout");
    NotificationInfo* second = add("SECOND", "icons/missing.png");
    widget.willAppear();
    step(0.1);
    EXPECT_EQ(widget.getCurrent(), nullptr) << "nothing before the screen allows it";

    // Counted before the popup shows, since only the change matters: one more while the icon is up
    // and back to this number afterwards.
    const unsigned references = env.references("icons/mana.png");
    sendNamedEvent("e_notification_can_show");
    step(0.1);
    ASSERT_EQ(widget.getCurrent(), first);
    EXPECT_EQ(message->getText(), "FIRST");
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(env.references("icons/mana.png"), references + 1);
    EXPECT_EQ(clicker->getClickCommands().size(), 1u);
    EXPECT_EQ(shows->lines.size(), 1u);
    // 0.3 s is short of the half second an entry must stay on screen; the next step makes it 0.6
    // s, and the entry is marked and saved.
    step(0.3);
    EXPECT_FALSE(first->isShown());
    step(0.3);
    EXPECT_TRUE(first->isShown());
    EXPECT_NE(TempDir::read(env.app().getDocumentsPath(NotificationMng::kFileName)).find("FIRST"),
              std::string::npos);
    // Without the end of the animation nothing else shows.
    step(1.0);
    EXPECT_EQ(widget.getCurrent(), first);

    end();
    EXPECT_EQ(env.references("icons/mana.png"), references);
    step(0.1);
    ASSERT_EQ(widget.getCurrent(), second);
    EXPECT_FALSE(icon->isVisible()) << "an icon that does not load is hidden";
    // This entry has no command, so the one set for the entry before it must be gone from the
    // button.
    EXPECT_TRUE(clicker->getClickCommands().empty());
    // Taken off sooner than half a second: not marked, and it comes back.
    end();
    EXPECT_FALSE(second->isShown());
    step(0.1);
    EXPECT_EQ(widget.getCurrent(), second);
}

TEST_F(PopupTest, DialogsPauseNewPopups)
{
    add("FIRST", "icons/mana.png");
    widget.willAppear();
    sendNamedEvent("e_notification_can_show");
    sendNamedEvent(kEventDialogShow);
    step(0.1);
    EXPECT_EQ(widget.getCurrent(), nullptr);
    sendNamedEvent(kEventDialogHide);
    // The hide event has lifted the first pause, so only the dialog waiting in the queue can hold
    // the popup back now.
    env.app().showMessageBox(nullptr, 0, "queued", "OK", "", false);
    step(0.1);
    EXPECT_EQ(widget.getCurrent(), nullptr) << "a queued dialog holds it back";
    env.app().getDialogManager()->closeAll(false);
    // Closing takes some frames to complete, and until then the popup stays held back.
    env.frames(10);
    step(0.1);
    EXPECT_NE(widget.getCurrent(), nullptr);
}

TEST_F(PopupTest, AReloadOfTheLogWhileAnEntryIsOnScreenIsSafe)
{
    add("FIRST", "icons/mana.png");
    const unsigned references = env.references("icons/mana.png");
    widget.willAppear();
    sendNamedEvent("e_notification_can_show");
    step(0.1);
    ASSERT_NE(widget.getCurrent(), nullptr);
    // The reload replaces the entries, so the widget must let go of its pointer at once.
    log->reload();
    EXPECT_EQ(widget.getCurrent(), nullptr);
    // This passes the half-second mark with no entry left to mark as shown.
    step(0.6);
    end();
    EXPECT_EQ(env.references("icons/mana.png"), references);
    widget.didDisappear();
    // The icon was released once already; a second release here would take the count below its
    // starting value.
    EXPECT_EQ(env.references("icons/mana.png"), references);
}
