// The achievements screen: the list and its progress text, the reset
// confirmation, the achievement box (buttons, picture, texts) and its shares,
// and the sharing row's widgets.
#include "AchievementsTestSupport.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "resources/Localization.h"
#include "social/AchievementsLayout.h"
#include "social/ShareInfo.h"
#include "social/SocialCheck.h"
#include "social/SocialSelector.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The ids run from 600001 to 600020, and name, description and image are all derived from the id.
// For i = 1 the entry is named N600001 with the picture achievements/600001.png, so a test can
// write its expected value straight from the id. The loop bound is also the total of 20 in the
// expected progress texts.
std::string twentyDefinitions()
{
    std::string text = "<Achievements>";
    for (int i = 1; i <= 20; ++i) {
        const std::string id = std::to_string(600000 + i);
        text += "<Achievement name=\"N" + id + "\" desc=\"D" + id + "\" openfeintid=\"" + id +
                "\" image=\"achievements/" + id + ".png\"/>";
    }
    return text + "</Achievements>";
}

// Counts the commands sent to one handler.
class CommandCounter : public CommandHandler {
public:
    // The dispatcher is given a raw pointer, so the counter has to stay in scope while commands
    // are sent. The destructor takes the registration back under the same name.
    explicit CommandCounter(const std::string& name) : name_(name)
    {
        CommandDispatcher::instance().registerHandler(name_, this);
    }
    ~CommandCounter() override { CommandDispatcher::instance().unregisterHandler(name_, this); }
    bool handleCommand(const std::string& cmd, const std::vector<std::string>&) override
    {
        // Only the command word is kept and its parameters are dropped, so expectations compare
        // plain words, in the order of arrival.
        words.push_back(cmd);
        return true;
    }
    std::vector<std::string> words;

private:
    std::string name_;
};

// Sets up an application with twenty achievements and a hand-built widget tree in place of a
// loaded layout. The tests look at the screen between willAppear and didDisappear, and change the
// manager's state directly.
class AchievementsScreen : public ::testing::Test {
protected:
    AchievementsScreen() : env(twentyDefinitions())
    {
        // The progress pattern has two places: the done count first, then the total. With 3 of 20
        // done the label starts with "Done" and ends with "of 20".
        languages.write("EN/interface.xml", "<?xml version=\"1.0\"?>\n<Localization>"
                                            "<String name=\"ACHIEVEMENTS_PROGRESS\">Done %s of %s</String>"
                                            "</Localization>\n");
        localization = std::make_unique<Localization>(languages.path(), "EN");
        localization->setLanguage("EN", nullptr);
        // The global takes a plain pointer while the fixture keeps ownership, hence the reset to
        // null in the destructor before the unique_ptr member goes.
        Localization::setInstance(localization.get());
        env.application().createAchievementsAndCloud();
        screen.setName("Achievements");
        progress = addChild<Label>(screen, "achi_percent");
        reset = addChild<Widget>(screen, "reset");
        // Just two of the twenty achievements get widgets, named "a" plus the id. Totals of 20 on
        // the screen therefore can't come from counting buttons.
        for (const char* id : {"600001", "600002"}) {
            JButton* entry = addChild<JButton>(screen, std::string("a") + id);
            addChild<Label>(*entry, "atext_name");
            addChild<Label>(*entry, "atext");
            addChild<JImage>(*entry, "icon");
        }
    }
    ~AchievementsScreen() override { Localization::setInstance(nullptr); }

    // Makes a named child and marks it as owned by its parent, since nothing here deletes it. The
    // returned pointer is for use only while the parent exists.
    template <class T>
    T* addChild(Widget& parent, const std::string& name)
    {
        auto* child = new T;
        child->setName(name);
        child->setOwnedByParent(true);
        parent.addChild(child, 0, true);
        return child;
    }
    // A box answered with one of its buttons.
    std::unique_ptr<JMessageBox> answeredBox(const std::string& button)
    {
        // The box is built with an empty text and never shown by a screen. Both buttons are added
        // before willAppear and the click comes after it. Any name other than "left" presses the
        // right button.
        auto box = std::make_unique<JMessageBox>("");
        JButton* left = addChild<JButton>(*box, "left");
        JButton* right = addChild<JButton>(*box, "right");
        box->willAppear();
        box->onButtonClicked(button == "left" ? left : right);
        return box;
    }
    AchievementsMng& manager() { return *env.application().getAchievementsMng(); }
    std::string iconOf(const std::string& id)
    {
        // An id without a recorded path gives an empty string, so a missing picture fails the
        // comparison instead of dereferencing end().
        auto found = screen.getIconPaths().find(id);
        return found != screen.getIconPaths().end() ? found->second : std::string();
    }

    // Declaration order matters: the language folder exists before the Localization that reads it,
    // and the environment before the screen. Destruction runs the other way, so the screen goes
    // while the application still stands.
    TempDir languages;
    std::unique_ptr<Localization> localization;
    AchievementsEnvironment env;
    AchievementsLayout screen;
    Label* progress = nullptr;
    Widget* reset = nullptr;
};

TEST_F(AchievementsScreen, TheListShowsTheDoneCountAndEveryEntrysTextsAndPicture)
{
    // Of these three, 600005 and 600020 have no button in the tree, so the expected 3 has to come
    // from the manager.
    for (const char* id : {"600002", "600005", "600020"})
        manager().unlock(id);
    screen.willAppear();
    // The colour marks wrap the done count alone; the total stays plain text.
    EXPECT_EQ(progress->getText(), "Done {{color=ffffffff}}3{{/color}} of 20");
    EXPECT_TRUE(reset->isVisible());
    auto* name = screen.findChild("a600001", true)->findChildAs<Label>("atext_name", false);
    EXPECT_EQ(name->getText(), "N600001");
    // A locked entry shows the common lock picture, a done one the image path from its own
    // definition.
    EXPECT_EQ(iconOf("600001"), "/achievements/lock_achievement.png");
    EXPECT_EQ(iconOf("600002"), "achievements/600002.png");
    screen.didDisappear();
}

TEST_F(AchievementsScreen, ResetAsksFirstAndYesLocksEverythingAndGoesBack)
{
    // Registered before the reset is answered, so that the "back" command finds a handler.
    CommandCounter crossfade("crossfade");
    manager().unlock("600002");
    screen.willAppear();
    // The reset command is accepted both without and with a parameter. The check of 600002 further
    // down shows that neither call locks anything by itself.
    EXPECT_TRUE(screen.handleCommand("reset", {}));
    EXPECT_TRUE(screen.handleCommand("reset", {"1"}));

    auto no = answeredBox("right");
    // The closing is reported by hand, and the test keeps ownership of the box. The right button
    // means no: the achievement stays done and no command is sent.
    screen.dialogDidClose(no.get(), 0);
    EXPECT_TRUE(manager().isDone("600002"));
    EXPECT_TRUE(crossfade.words.empty());

    auto yes = answeredBox("left");
    screen.dialogDidClose(yes.get(), 0);
    EXPECT_FALSE(manager().isDone("600002"));
    EXPECT_EQ(iconOf("600002"), "/achievements/lock_achievement.png");
    // With nothing left to reset, the reset widget disappears, and the list is refreshed without a
    // new willAppear.
    EXPECT_FALSE(reset->isVisible());
    EXPECT_EQ(progress->getText(), "Done {{color=ffffffff}}0{{/color}} of 20");
    // Comparing the whole list also proves that "back" was sent exactly once.
    EXPECT_EQ(crossfade.words, std::vector<std::string>{"back"});
    screen.didDisappear();
}

TEST(AchievementsBox, PicturePathsAndSharesFollowTheNetworks)
{
    // The large picture sits in a "2x" folder beside the normal one, so the folder goes in just
    // before the file name. A bare x.png becomes 2x/x.png, and with false the path is returned
    // unchanged.
    EXPECT_EQ(AchievementsLayout::boxImagePath("/data/achievements/x.png", true), "/data/achievements/2x/x.png");
    EXPECT_EQ(AchievementsLayout::boxImagePath("x.png", true), "2x/x.png");
    EXPECT_EQ(AchievementsLayout::boxImagePath("achievements/x.png", false), "achievements/x.png");

    Device::setInstance(new NullDevice);
    Achievement achievement;
    achievement.id = "605892";
    achievement.name = "NAME";
    const std::vector<ShareInfo> shares = AchievementsLayout::achievementShares(achievement, {"facebook", "twitter"});
    Device::setInstance(nullptr);
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[0].network, "facebook");
    EXPECT_EQ(shares[0].action, "share");
    EXPECT_NE(shares[0].picture.find("/achievements/605892.png"), std::string::npos);
    EXPECT_FALSE(shares[0].link.empty());
    EXPECT_EQ(shares[1].network, "twitter");
    // Twitter's share carries neither picture nor link, while Facebook's has both.
    EXPECT_TRUE(shares[1].picture.empty());
    EXPECT_TRUE(shares[1].link.empty());
}

// The shown checks stand centred side by side; Facebook's shows only where
// the device offers Facebook (a login service), and then takes no room.
TEST(SocialSelectorRow, VisibleChecksAreCentredSideBySide)
{
    struct Case {
        bool facebook;
        // The row is 300 wide and each check 60. Three shown checks take 180, leaving (300 - 180)
        // / 2 = 60 on the left, so they stand at 60, 120 and 180. Two take 120 and start at 90,
        // then 150.
        float x[4];  // facebook, hidden, twitter, googleplus; -1: not shown
        std::vector<std::string> selected;
    };
    const Case cases[] = {{true, {60, -1, 120, 180}, {"facebook", "googleplus"}},
                          {false, {-1, -1, 90, 150}, {"googleplus"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facebook ? "with a login service" : "without one");
        auto* device = new NullDevice;
        device->facebook = c.facebook;
        Device::setInstance(device);
        SocialSelector row;
        row.setFrame(ofRectangle(0, 0, 300, 40));
        std::vector<SocialCheck*> checks;
        for (const char* id : {"facebook", "hidden", "twitter", "googleplus"}) {
            auto* check = new SocialCheck;
            check->setSocialId(id);
            check->setFrame(ofRectangle(0, 5, 60, 30));
            check->setOwnedByParent(true);
            // Facebook's check starts out visible even in the case without a login service, so
            // hiding it is left to the row.
            check->setVisible(std::string(id) != "hidden");
            row.addChild(check, 0, true);
            checks.push_back(check);
        }
        row.layoutChecks();
        for (size_t i = 0; i < checks.size(); ++i) {
            EXPECT_EQ(checks[i]->isVisible(), c.x[i] >= 0) << i;
            if (c.x[i] >= 0) {
                EXPECT_EQ(checks[i]->getFrame().x, c.x[i]) << i;
            }
        }
        // The layout moves checks sideways only; y keeps the 5 it was given.
        EXPECT_EQ(checks[3]->getFrame().y, 5);
        checks[0]->setState("ON");
        // The hidden check is switched on as well, to show that a check must be both visible and
        // ON to count as selected. The same rule drops Facebook in the second case.
        checks[1]->setState("ON");
        checks[2]->setState("OFF");
        checks[3]->setState("ON");
        EXPECT_EQ(row.getSelectedNetworks(), c.selected);
        Device::setInstance(nullptr);
    }
}

} // namespace
