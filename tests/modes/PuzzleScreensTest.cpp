// The puzzle screens of both aspects over the "puz_fix" puzzle: the win box
// once per win with the episode's text and icon, the refusal boxes, the target
// posted when a screen goes, and on the landscape screen the left pane and
// "change_pane"; a screen deleted while its win box shows.
#include "../screens/LandscapeFixture.h"
#include "../ui/MessageBoxTestSupport.h"
#include "PuzzleTestSupport.h"

#include "core/MessageQueue.h"
#include "model/GameClock.h"
#include "modes/PuzzleLayout.h"
#include "modes/PuzzlePortraitLayout.h"
#include "resources/ImageManager.h"
#include "screens/GroupLandscapeWidgetGroups.h"
#include "support/SizedImage.h"
#include "ui/DialogManager.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/JMessageBox.h"
#include "ui/PaneControllerWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The package parameter, the cached picture and the reference counts must all use this same name.
const char* const kWinIcon = "puzzles/win.png";

// Answers yes to both questions, so the host does not hold back a queued box.
class PuzzleScreensHost : public DialogManager::Host {
public:
    bool hasCurrentScreen() const override { return true; }
    bool canShowDialogs() const override { return true; }
};

// The landscape field of the screen tests with a "hints" pane in the left side.
std::string puzzleLandscapeLayout()
{
    // The opening tag of "game" and the last closing Widget tag become GroupLandscapeGameWidget;
    // the attributes stay, since only "<Widget" is replaced. This relies on "game" being the last
    // Widget to close. If a marker is not found, the string call throws out_of_range.
    std::string field = landscapeFieldLayout();
    field.replace(field.find("<Widget name=\"game\""), std::string("<Widget").size(), "<GroupLandscapeGameWidget");
    field.replace(field.rfind("</Widget>"), std::string("</Widget>").size(), "</GroupLandscapeGameWidget>");
    field.insert(field.find("</PaneController>"), "<Widget name=\"hints\" width=\"500\" height=\"700\"/>");
    return "<Layout name=\"Puzzle\">" + field + "</Layout>";
}

class PuzzleScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameClock::fix(1700000000);
        puzzletest::Package withIcon = puzzletest::fixturePackage();
        withIcon.params["winMsg"] = "WON_T";
        withIcon.params["winIcon"] = kWinIcon;
        // Plays by the same rules but has no "winMsg" or "winIcon", for the case of a win box
        // without a picture.
        puzzletest::Package plain = puzzletest::fixturePackage();
        plain.name = "puz_plain";
        puzzletest::writePackages(packages_, {withIcon, plain});

        env_ = std::make_unique<ScreensEnvironment>();
        env_->makeCurrentGame(packages_.file("data"), "puz_fix");
        env_->writeLayout(JButton::kDownAnimationFile, "<AnimController autoPlay=\"0\"/>");
        env_->writeLayout(JButton::kUpAnimationFile, "<AnimController autoPlay=\"0\"/>");
        env_->writeLayout(JMessageBox::kDefaultLayoutFile, messageBoxLayout());
        // The win box is the ordinary message box with an "icon" widget put in before the last
        // closing tag, as the place for the picture.
        std::string win = messageBoxLayout();
        env_->writeLayout(PuzzleCommon::kWinBoxFile,
                          win.insert(win.rfind("</"), "<Widget name=\"icon\" width=\"40\" height=\"40\"/>"));
        env_->writeLayout("puzzle_land.xml", puzzleLandscapeLayout());
        env_->writeLayout(GroupLandscapeWidgetGroups::kGridFile, landscapeGridLayout());
        env_->cache().addImage(JMessageBox::kBackdropImage, std::make_unique<SizedImage>(8, 8));
        env_->addPicture(kWinIcon, 40, 40);
        env_->addPicture("empty.png", 80, 100);
        env_->addPicture("close.png", 40, 40);
        dialogs().setHost(&host_);
    }

    void TearDown() override
    {
        // dialogs() reaches the manager through env_, so the boxes are closed and the host is
        // taken off before env_ goes. host_ is declared after env_ and would be destroyed before
        // it, so env_ is not left to the destructor.
        dialogs().closeAll(true);
        dialogs().setHost(nullptr);
        env_.reset();
        GameClock::release();
    }

    DialogManager& dialogs() { return *env_->application().getDialogManager(); }
    GameFlow& flow() { return *env_->application().getGameFlow(); }
    // The current game must be a PuzzleGame, or the cast yields null.
    PuzzleGame& game() { return *dynamic_cast<PuzzleGame*>(flow().getCurrentGame()); }
    MessageQueue& messages() { return env_->application().getMessageQueue(); }

    void dialogFrames(int n)
    {
        for (int i = 0; i < n; ++i)
            dialogs().update(JTime::fromMilliseconds(20));
    }

    // The box the queue shows now, or null.
    JMessageBox* shownBox()
    {
        // The queue gets 30 frames of 20 ms, 600 ms in all, to bring a box up. Null can also mean
        // that the current dialog is not a message box.
        dialogFrames(30);
        return dynamic_cast<JMessageBox*>(dialogs().currentDialog());
    }

    // Every box the queue shows from now on, each closed with its middle
    // button: its message text.
    std::vector<std::string> closeBoxes()
    {
        std::vector<std::string> texts;
        // The limit of eight makes a box that keeps coming back fail the caller's comparison
        // instead of hanging the test. A box without a message text adds an empty string.
        for (JMessageBox* box = shownBox(); box != nullptr && texts.size() < 8; box = shownBox()) {
            auto text = box->getTexts().find(JMessageBox::kTextMessage);
            texts.push_back(text != box->getTexts().end() ? text->second : std::string());
            box->buttonClicked(box->findChildAs<JButton>("middle", true));
            // The closed box gets 1200 ms to go away, so that the next look does not read it a
            // second time.
            dialogFrames(60);
        }
        return texts;
    }

    // Needs the starting units A2 B2: A+B twice gives C2, and C+C then gives T.
    void win()
    {
        game().react(ReactionSource("A", "B"));
        game().react(ReactionSource("A", "B"));
        game().react(ReactionSource("C", "C"));
    }

    // Both screens, made ready to show; the landscape one from its file.
    std::unique_ptr<Layout> makeScreen(bool landscape)
    {
        std::unique_ptr<Layout> screen;
        if (landscape) {
            screen = std::make_unique<PuzzleLayout>();
            screen->loadXmlFile("puzzle_land.xml");
        } else {
            screen = std::make_unique<PuzzlePortraitLayout>();
            screen->setFrame(ofRectangle(0, 0, 320, 568));
        }
        return screen;
    }

    static void show(Layout& screen)
    {
        screen.willAppear();
        screen.didAppear();
        for (int i = 0; i < 3; ++i)
            screen.update(JTime::fromMilliseconds(20));
    }

    static void hide(Layout& screen)
    {
        screen.willDisappear();
        screen.didDisappear();
    }

    // Declared before env_ and so destroyed after it: the package files outlast the games loaded
    // from them.
    TempDir packages_;
    std::unique_ptr<ScreensEnvironment> env_;
    PuzzleScreensHost host_;
};

TEST_F(PuzzleScreensTest, TheWinBoxComesOncePerWinOnBothScreens)
{
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        // Both rounds play the same game, and the first leaves it won with only T1. The reset
        // gives win() the A2 B2 it needs.
        game().load(Game::LOAD_RESET);
        std::unique_ptr<Layout> screen = makeScreen(landscape);
        show(*screen);
        EXPECT_TRUE(closeBoxes().empty());
        hide(*screen);

        // The win happens while no screen is shown, so the box has to come from showing the screen
        // afterwards.
        win();
        show(*screen);
        EXPECT_EQ(closeBoxes(), std::vector<std::string>{"WON_T"});
        EXPECT_EQ(game().getString("showWinDlg"), "1");
        // Kept in the save: a restart does not show it again either.
        EXPECT_NE(TempDir::read(env_->dir().file("documents/puz_fix_save.xml")).find("showWinDlg\">1<"),
                  std::string::npos);
        // The second showing finds the game still won but "showWinDlg" at "1", so it must stay
        // silent.
        hide(*screen);
        show(*screen);
        EXPECT_TRUE(closeBoxes().empty());
        hide(*screen);

        // Undoing the win and winning again shows it again.
        game().undo();
        EXPECT_EQ(game().getString("showWinDlg"), "0");
        // The undo gave back C2, so a single C+C wins again.
        game().react(ReactionSource("C", "C"));
        show(*screen);
        EXPECT_EQ(closeBoxes(), std::vector<std::string>{"WON_T"});
        hide(*screen);
    }
}

TEST_F(PuzzleScreensTest, TheWinIconIsOneImageTakenWhileTheBoxLives)
{
    ImageManager& cache = env_->cache();
    // The counts are compared with this baseline, since the cache may already hold references. The
    // inner block ends the screen's life before the last comparison.
    const unsigned before = cache.getReferenceCount(kWinIcon);
    {
        PuzzlePortraitLayout screen;
        screen.setFrame(ofRectangle(0, 0, 320, 568));
        win();
        show(screen);
        JMessageBox* box = shownBox();
        ASSERT_NE(box, nullptr);
        Widget* icon = box->findChild("icon", true);
        ASSERT_NE(icon, nullptr);
        auto* image = icon->findChildAs<JImage>("img", true);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getImageName(), kWinIcon);
        EXPECT_EQ(cache.getReferenceCount(kWinIcon), before + 1);

        // A second showing of the same box replaces the picture.
        screen.dialogWillShow(box, PuzzleCommon::kWinTag);
        // A picture left from the first showing would make two children and hold a second
        // reference.
        EXPECT_EQ(icon->getChildren().size(), 1u);
        EXPECT_EQ(cache.getReferenceCount(kWinIcon), before + 1);
        EXPECT_EQ(closeBoxes().size(), 1u);
        hide(screen);
    }
    EXPECT_EQ(cache.getReferenceCount(kWinIcon), before);

    // Without "winIcon" the box shows no picture.
    flow().setCurrentGame("puz_plain");
    PuzzlePortraitLayout plain;
    plain.setFrame(ofRectangle(0, 0, 320, 568));
    // win() plays whichever game is current, so the switch to "puz_plain" has to come first.
    win();
    show(plain);
    JMessageBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    // The "icon" widget comes from the layout and is there for either puzzle; only its "img" child
    // depends on the parameter.
    EXPECT_EQ(box->findChild("icon", true)->findChild("img", true), nullptr);
    closeBoxes();
    hide(plain);
}

// A screen purged while its own win box is on show (the purge runs the
// disappear hooks, then deletes it): the box leaves the overlay and the queue
// with it and gives its picture back.
TEST_F(PuzzleScreensTest, AScreenDeletedWithItsWinBoxShown)
{
    const unsigned before = env_->cache().getReferenceCount(kWinIcon);
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        game().load(Game::LOAD_RESET);
        std::unique_ptr<Layout> screen = makeScreen(landscape);
        win();
        show(*screen);
        ASSERT_NE(shownBox(), nullptr);
        screen->finishDisappearing();
        screen.reset();
        // These frames run the queue with the screen gone. A box left behind would show as the
        // current dialog, keep the queue from being empty or hold on to its picture.
        dialogFrames(60);
        EXPECT_EQ(dialogs().currentDialog(), nullptr);
        EXPECT_TRUE(dialogs().isEmpty());
        EXPECT_EQ(env_->cache().getReferenceCount(kWinIcon), before);
    }
}

TEST_F(PuzzleScreensTest, RefusalBoxesAndTheTargetPostedOnLeaving)
{
    struct Case {
        std::vector<std::string> params;
        bool handled;
        std::vector<std::string> boxes;
    };
    // With a parameter the command counts as handled even when no box follows, as for
    // "no_enough_light" and "other"; only the empty list is not handled.
    const Case cases[] = {
        {{"no_free_slot"}, true, {"PUZ_NO_FREE_SLOT_MSG"}},
        {{"no_enough_ele"}, true, {"PUZ_NO_ENOUGH_ELE_MSG"}},
        {{"no_enough_light"}, true, {}},
        {{"other"}, true, {}},
        {{}, false, {}},
    };
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        std::unique_ptr<Layout> screen = makeScreen(landscape);
        show(*screen);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.params.empty() ? "-" : c.params[0]);
            EXPECT_EQ(screen->handleCommand("msg_box", c.params), c.handled);
            EXPECT_EQ(closeBoxes(), c.boxes);
        }
        // "Old" is a target already waiting. The screen then leaves twice, yet one pop gives "T"
        // and nothing remains, so posting must replace the waiting message and not add to it.
        messages().addMessage(PuzzleCommon::kTargetMessage, "Old");
        screen->willDisappear();
        screen->didDisappear();
        show(*screen);
        hide(*screen);
        EXPECT_EQ(messages().popMessage(PuzzleCommon::kTargetMessage), "T");
        EXPECT_FALSE(messages().hasMessage(PuzzleCommon::kTargetMessage));
    }
}

TEST_F(PuzzleScreensTest, TheLandscapeLeftPaneFollowsTheWinAndChangePaneToggles)
{
    PuzzleLayout screen;
    screen.loadXmlFile("puzzle_land.xml");
    auto* left = screen.findChildAs<PaneControllerWidget>("left", true);
    ASSERT_NE(left, nullptr);
    auto frames = [&screen](int n) {
        for (int i = 0; i < n; ++i)
            screen.update(JTime::fromMilliseconds(20));
    };
    show(screen);
    frames(30);
    EXPECT_EQ(left->getCurrentPane(), "game");

    struct Step {
        std::vector<std::string> params;
        const char* pane;
    };
    // The steps build on each other. Naming the pane that is already shown goes back to "game", as
    // the second "hints" does. Without a name the command toggles "hints".
    const Step steps[] = {
        {{"hints"}, "hints"}, {{"hints"}, "game"}, {{}, "hints"}, {{}, "game"}, {{"search_panel"}, "search_panel"},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(screen.handleCommand("change_pane", step.params));
        frames(30);
        EXPECT_EQ(left->getCurrentPane(), step.pane) << (step.params.empty() ? "-" : step.params[0]);
    }
    hide(screen);

    // The screen was left on "search_panel"; showing it again with the puzzle won must bring up
    // "log_panel".
    win();
    show(screen);
    frames(30);
    EXPECT_EQ(left->getCurrentPane(), "log_panel");
    closeBoxes();
    hide(screen);
}

} // namespace
