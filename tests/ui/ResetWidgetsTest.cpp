// The reset control's mode, commands and events, and the slide-to-reset knob
// with its confirmation box.
#include "MessageBoxTestSupport.h"
#include "support/BuildPaths.h"
#include "UiTestSupport.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "ui/PriceTag.h"
#include "support/SizedImage.h"
#include "support/StdoutCapture.h"
#include "menus/DragResetWidget.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/JMessageBoxManager.h"
#include "menus/ResetControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The named events it hears, as "NAME:DATA" with a list's items joined by ",".
class ResetEventLog : public EventListener {
public:
    explicit ResetEventLog(std::initializer_list<std::string> names)
    {
        for (const std::string& name : names)
            subscribe(name);
    }
    // Records the events in order of arrival, so a test can compare the whole list and thereby
    // also prove that no further event came.
    bool onEvent(const Event& event) override
    {
        seen.push_back(event.name + ":" + event.data.toString());
        return false;
    }
    std::vector<std::string> seen;
};

// Sends a word to the handler name "rc", which the layout gives the control. The result tells
// whether the word was taken. False does not prove that nobody listened: "eff_start" returns false
// and is still counted.
bool send(const std::string& word, const std::vector<std::string>& params = {})
{
    return CommandDispatcher::instance().dispatch(Command(word, params, "rc"));
}

// A screen whose container "rows" holds two rows, each with a hidden "reset"
// somewhere inside, and a reset control over them.
struct ResetRig {
    ResetRig(UiEnvironment& env, const std::string& startup)
    {
        // Gives each rig its own file, so two rigs in one test do not share a layout.
        static int files = 0;
        std::string file = "reset" + std::to_string(++files) + ".xml";
        env.writeLayout(file, "<Widget><Widget name=\"rows\">"
                              "<Widget name=\"row1\"><Widget name=\"reset\" visible=\"0\"/></Widget>"
                              "<Widget name=\"row2\"><Widget name=\"inner\"><Widget name=\"reset\" visible=\"0\"/>"
                              "</Widget></Widget></Widget>"
                              "<Widget name=\"outside\"><Widget name=\"reset\" visible=\"0\"/></Widget>"
                              "<ResetControl name=\"control\" handler=\"rc\" container=\"rows\" show=\"e_show\" "
                              "hide=\"e_hide\" showStartup=\"" + startup + "\"/></Widget>");
        root = std::make_unique<Widget>();
        root->loadXmlFile(file);
        // Points into the tree that root owns, so it is invalid once root is reset.
        control = dynamic_cast<ResetControl*>(root->findChild("control", false));
    }
    // One digit for each hidden "reset", in the order row1, row2, outside. The second lies one
    // level deeper, and the third is not under the container, so "110" means that the search goes
    // deep and stays inside.
    std::string resetsShown()
    {
        std::string out;
        for (const char* path : {"row1", "row2", "outside"})
            out += root->findChild(path, true)->findChild("reset", true)->isVisible() ? "1" : "0";
        return out;
    }

    std::unique_ptr<Widget> root;
    ResetControl* control = nullptr;
};

} // namespace

TEST(ResetControl, ModeChangesAreAnnouncedAndBlockedByRunningEffects)
{
    UiEnvironment env;
    ResetEventLog events{"e_show", "e_hide"};
    ResetRig rig(env, "0");
    // The control registers its handler when it appears, so before that the word finds nobody.
    EXPECT_FALSE(send("toggle"));
    rig.root->willAppear();
    EXPECT_EQ(rig.resetsShown(), "000");

    // Finishing an effect that never started must leave the count at 0. At -1, the next start
    // would bring it to 0 and block nothing.
    EXPECT_FALSE(send("eff_finished"));
    EXPECT_EQ(rig.control->getEffectCount(), 0);
    EXPECT_FALSE(send("eff_start"));
    // With one effect running, mode words are taken but have no result: no change of mode and no
    // event.
    EXPECT_TRUE(send("toggle"));
    EXPECT_TRUE(send("show"));
    EXPECT_FALSE(rig.control->isShown());
    EXPECT_TRUE(events.seen.empty());
    EXPECT_FALSE(send("eff_finished"));

    // Four words, two events: toggle shows, show finds it shown already, toggle hides, hide finds
    // it hidden already. An event marks a change and not a command.
    EXPECT_TRUE(send("toggle"));
    EXPECT_TRUE(send("show"));
    EXPECT_TRUE(send("toggle"));
    EXPECT_TRUE(send("hide"));
    EXPECT_FALSE(send("other"));
    EXPECT_EQ(events.seen, (std::vector<std::string>{"e_show:play", "e_hide:play"}));
    std::string line;
    rig.control->describe(line);
    EXPECT_EQ(line, " shown=0 effects=0");
    // The reset widgets take the mode only at appearance.
    EXPECT_EQ(rig.resetsShown(), "000");

    rig.root->willDisappear();
    EXPECT_FALSE(send("toggle"));
}

TEST(ResetControl, StartupModeReachesEveryResetUnderTheContainer)
{
    UiEnvironment env;
    ResetRig rig(env, "1");
    rig.root->willAppear();
    EXPECT_TRUE(rig.control->isShown());
    // Unlike a later change of mode, the startup mode is in place when the screen appears, so both
    // rows show their reset at once.
    EXPECT_EQ(rig.resetsShown(), "110");
}

TEST(ResetControl, DeletedWhileShownLeavesNoHandler)
{
    UiEnvironment env;
    {
        // The scope ends without willDisappear, so the destructor has to take the handler back. If
        // it stayed registered, the next send would call into a deleted control.
        ResetRig rig(env, "0");
        rig.root->willAppear();
        rig.root->didAppear();
        EXPECT_TRUE(send("toggle"));
    }
    EXPECT_FALSE(send("toggle"));

    // A newer control under the same name survives its predecessor's deletion.
    ResetRig first(env, "0");
    ResetRig second(env, "0");
    first.root->willAppear();
    second.root->willAppear();
    // The second control took over the name "rc" when it appeared. The first may remove the
    // registration only if it is still its own, or the toggle below would reach nobody.
    first.root.reset();
    EXPECT_TRUE(send("toggle"));
    EXPECT_TRUE(second.control->isShown());
}

// The control resets and unlocks nothing itself: a locked package stays
// locked whatever word reaches it.
TEST(ResetControl, UnlocksNoPackage)
{
    UiEnvironment env;
    env.application().createConfig();
    // The link has to exist before flow.load(), which reads the packages through the data root.
    std::filesystem::create_directory_symlink((BuildPaths::fixturesDir() + "/model/state/data"), env.dir().file("data"));
    GameFlow& flow = *env.application().getGameFlow();
    flow.load();
    // A condition for the test: with the package open from the start, the last check would say
    // nothing about the words.
    ASSERT_FALSE(flow.isUnlocked("quest"));
    ResetRig rig(env, "0");
    rig.root->willAppear();
    EXPECT_FALSE(send("unlock"));
    EXPECT_FALSE(send("unlock", {"quest"}));
    EXPECT_FALSE(flow.isUnlocked("quest"));
}

namespace {

// An application that notes the commands handed to it directly.
class RecordingApplication : public Application {
public:
    // Writes the line before passing the command on, so a command that starts others still stands
    // first in the list. Parameters are joined with "|", and an empty one shows as two bars in a
    // row.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override
    {
        std::string line = cmd;
        for (const std::string& param : params)
            line += "|" + param;
        commands.push_back(line);
        return Application::handleCommand(cmd, params);
    }
    std::vector<std::string> commands;
};

// A recording application over a data root with the model fixture's packages
// and the message box of the message box tests.
class DragResetTest : public ::testing::Test {
protected:
    DragResetTest() : device(new NullDevice)
    {
        // The device and the application come first because the steps below reach both through
        // their process-wide instances.
        Device::setInstance(device);
        Application::setInstance(&app);
        app.setDataRoot(dir.path());
        app.setDocumentsRoot(dir.file("documents"));
        std::filesystem::create_directories(dir.file("documents"));
        std::filesystem::create_directory_symlink((BuildPaths::fixturesDir() + "/model/state/data"), dir.file("data"));
        // The tests write layouts under the same names, so documents cached by an earlier test are
        // dropped.
        XmlDocumentCache::purge();
        ScreenScaler::instance().reset();
        ScreenScaler::instance().setDesignSize(1024, 768);
        writeLayout(JMessageBox::kDefaultLayoutFile, messageBoxLayout());
        writeLayout(JButton::kDownAnimationFile, "<AnimController autoPlay=\"0\"/>");
        writeLayout(JButton::kUpAnimationFile, "<AnimController autoPlay=\"0\"/>");
        // The numbers the tests count with: the knob is 40 wide, so its centre is at x + 20. The
        // target and the hint both span 300 to 400, with the centre at 350. No threshold is given,
        // so the default applies.
        writeLayout("drag.xml", "<Widget width=\"600\" height=\"100\"><DragResetWidget name=\"drag\" width=\"600\" "
                                "height=\"100\" drag=\"knob\" target=\"target\" alpha=\"hint\" reset=\"first\">"
                                "<Widget name=\"knob\" x=\"0\" y=\"10\" width=\"40\" height=\"40\"/>"
                                "<Widget name=\"target\" x=\"300\" y=\"10\" width=\"100\" height=\"40\"/>"
                                "<Widget name=\"hint\" x=\"300\" y=\"60\" width=\"100\" height=\"20\"/>"
                                "</DragResetWidget></Widget>");
        app.getImageManager()->addImage(JMessageBox::kBackdropImage, std::make_unique<SizedImage>(8, 8));
        app.getImageManager()->addImage(PriceTag::kDefaultIcon, std::make_unique<SizedImage>(32, 32));
        app.createConfig();
        app.getGameFlow()->load();
        // Dialogs show over a current screen.
        writeLayout("layouts.xml", "<Layouts><Layout name=\"Main\" xml=\"main.xml\"/></Layouts>");
        writeLayout("main.xml", "<Layout/>");
        app.loadLayouts();
        app.changeLayout("Main", "");
        // The change of layout is carried out by updates; these frames bring the screen in before
        // a test asks for a dialog.
        for (int i = 0; i < 3; ++i)
            app.getLayoutSwitcher().update(JTime::fromMilliseconds(20));
        // The application hears the commands of the empty name, as after its set-up.
        CommandDispatcher::instance().registerHandler(std::string(), &app);
        root = std::make_unique<Widget>();
        root->loadXmlFile("drag.xml");
        drag = dynamic_cast<DragResetWidget*>(root->findChild("drag", false));
        root->willAppear();
        root->didAppear();
    }
    ~DragResetTest() override
    {
        // Taken down in reverse: the dialogs first, then the screen, then the handler that points
        // to app. The process-wide pointers are cleared last, before the members themselves are
        // destroyed.
        app.getDialogManager()->closeAll(true);
        root.reset();
        CommandDispatcher::instance().unregisterHandler(std::string(), &app);
        XmlDocumentCache::purge();
        ScreenScaler::instance().reset();
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }
    void writeLayout(const std::string& name, const std::string& content)
    {
        std::string path = app.getAspectPath(name);
        // The dump of the path into a relative name needs it to lie under the temporary directory;
        // the + 1 drops the slash after that directory.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        dir.write(path.substr(dir.path().size() + 1), content);
    }
    Widget* knob() const { return drag->getDragWidget(); }
    // The knob's centre is 20 right of its x; the target's is at 350.
    void dragKnobTo(float knobX)
    {
        // Expects the knob at its home, x = 0, where (20, 30) is its centre. Holding it there
        // keeps the finger 20 to the right of the knob's x, so a move to knobX + 20 puts the knob
        // at knobX. The y of 90 is far off on purpose, since height must not matter. A failed
        // assertion leaves only this helper and not the test.
        ASSERT_TRUE(root->touchDown(ofPoint(20, 30)));
        root->touchMoved(ofPoint(knobX + 20, 90));
        root->touchUp(ofPoint(knobX + 20, 90));
    }
    // Dialogs and the overlay are updated before the screen, all with the same step, so an answer
    // given in a box can act on the knob within the same frame.
    void frames(int count, JTime step = JTime::fromMilliseconds(20))
    {
        for (int i = 0; i < count; ++i) {
            app.getDialogManager()->update(step);
            app.getOverlayRoot().update(step);
            root->update(step);
        }
    }
    // Null when no dialog is current, or when the current one is not a message box.
    JMessageBox* shownBox() { return dynamic_cast<JMessageBox*>(app.getDialogManager()->currentDialog()); }

    TempDir dir;
    NullDevice* device;
    RecordingApplication app;
    std::unique_ptr<Widget> root;
    DragResetWidget* drag = nullptr;
};

} // namespace

TEST_F(DragResetTest, KnobFollowsInXAndAsksWhenDroppedOnTheTarget)
{
    EXPECT_EQ(drag->getThreshold(), 30.0f);
    ASSERT_TRUE(root->touchDown(ofPoint(20, 30)));
    EXPECT_EQ(drag->getDragState(), DragResetWidget::kDragging);
    root->touchMoved(ofPoint(120, 95));
    // The finger is at 120 and holds the knob 20 from its edge, so x is 100. The y stays 10
    // although the finger went to 95.
    EXPECT_EQ(knob()->getPosition(), ofPoint(100, 10, 0));
    // Centres 29 apart: the box is queued.
    root->touchMoved(ofPoint(321 + 20 - 20, 95));
    root->touchUp(ofPoint(321, 95));
    EXPECT_EQ(drag->getDragState(), DragResetWidget::kConfirming);
    // Dropping the knob only queues the box; it becomes the current dialog during the frames that
    // follow.
    ASSERT_EQ(app.getDialogManager()->getQueuedCount(), 1u);
    frames(2);
    JMessageBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTexts(), (std::map<int, std::string>{{JMessageBox::kTextMessage, "MESSAGEBOX_RESET_CONFIRM"},
                                                           {JMessageBox::kTextLeft, "MESSAGEBOX_YES"},
                                                           {JMessageBox::kTextRight, "MESSAGEBOX_NO"}}));
    std::string line;
    drag->describe(line);
    EXPECT_EQ(line, " drag=confirming");
    // While confirming the knob takes no new drag.
    root->touchDown(ofPoint(321, 30));
    EXPECT_EQ(drag->getDragState(), DragResetWidget::kConfirming);
}

TEST_F(DragResetTest, ExactlyAtTheThresholdItGlidesBackAndSnaps)
{
    // The centre is at 320, and 350 - 320 = 30 equals the threshold. Only a smaller distance
    // counts as a hit, so 301 asks and 300 does not.
    dragKnobTo(300); // centres 30 apart
    EXPECT_EQ(drag->getDragState(), DragResetWidget::kReturning);
    EXPECT_EQ(app.getDialogManager()->getQueuedCount(), 0u);

    // A round starting point for the first step. One frame of 1/60 s covers a sixth of the
    // remaining way: 60 - 10 = 50.
    knob()->setPosition(60, 10);
    frames(1, JTime::fromSeconds(1.0 / 60.0));
    EXPECT_NEAR(knob()->getPosition().x, 50.0f, 1e-3f);
    EXPECT_EQ(knob()->getPosition().y, 10.0f);
    int steps = 0;
    // Since each step covers a share of the rest, the glide alone would never end; the knob jumps
    // home once at most 1 is left. From 60 that takes about two dozen frames, so 200 merely stops
    // an endless loop.
    while (drag->getDragState() == DragResetWidget::kReturning && steps < 200) {
        float before = knob()->getPosition().x;
        frames(1, JTime::fromSeconds(1.0 / 60.0));
        ++steps;
        if (drag->getDragState() == DragResetWidget::kIdle) {
            EXPECT_LE(before, 1.0f);
        }
    }
    EXPECT_EQ(drag->getDragState(), DragResetWidget::kIdle);
    EXPECT_EQ(knob()->getPosition(), ofPoint(0, 10, 0));
}

TEST_F(DragResetTest, AlphaFollowsTheDistanceToItsCentre)
{
    Widget* hint = drag->getAlphaWidget();
    struct Case {
        float knobX;
        unsigned alpha;
    };
    // The hint's centre is at 350, its width 100; the knob's centre is knobX + 20.
    const Case cases[] = {{330, 0}, {305, 63}, {280, 127}, {255, 191}, {230, 255}, {100, 255}};
    for (const Case& c : cases) {
        ASSERT_TRUE(root->touchDown(ofPoint(20, 30)));
        root->touchMoved(ofPoint(c.knobX + 20, 30));
        // The alpha is worked out in the update and not in the touch, so a frame has to pass. It
        // is then read from the top byte of the colour.
        frames(1);
        EXPECT_EQ(hint->getColor() >> 24, c.alpha) << c.knobX;
        // Put home by hand before the release. Let go at 330, the knob would lie on the target and
        // open the box; from here the return ends within one frame, ready for the next row.
        knob()->setPosition(0, 10);
        root->touchUp(ofPoint(0, 0));
        frames(1);
        ASSERT_EQ(drag->getDragState(), DragResetWidget::kIdle);
    }
}

TEST_F(DragResetTest, YesResetsThePackageAndPlaysItOtherAnswersGlideBack)
{
    GameFlow& flow = *app.getGameFlow();
    Game* first = flow.getGame("first");
    // Opens an element beforehand, so that the reset has something to undo.
    first->openElement("Stone", 0, false);
    ASSERT_EQ(first->getOpenedElements().count("Stone"), 1u);
    ResetEventLog resets{kEventGameReset};

    // "No" glides back.
    dragKnobTo(301);
    frames(2);
    ASSERT_NE(shownBox(), nullptr);
    // "right" is the No button and "left" the Yes button, as their texts in the box say.
    dynamic_cast<JButton*>(shownBox()->findChild("right", true))->performClick();
    // Long enough for the answer to arrive and for the knob to glide home, where the next
    // dragKnobTo expects it.
    frames(30);
    EXPECT_EQ(drag->getDragState(), DragResetWidget::kIdle);
    EXPECT_TRUE(resets.seen.empty());
    EXPECT_TRUE(app.commands.empty());

    dragKnobTo(301);
    frames(2);
    ASSERT_NE(shownBox(), nullptr);
    dynamic_cast<JButton*>(shownBox()->findChild("left", true))->performClick();
    frames(30);
    EXPECT_EQ(drag->getDragState(), DragResetWidget::kIdle);
    EXPECT_EQ(knob()->getPosition(), ofPoint(0, 10, 0));
    EXPECT_EQ(resets.seen.size(), 1u);
    // The game is looked up again instead of read through first, so the check does not depend on
    // the object surviving the reset.
    EXPECT_EQ(flow.getGame("first")->getOpenedElements().count("Stone"), 0u);
    EXPECT_EQ(flow.getCurrentGameName(), "first");
    // The application's answer to "play_episode" may run further words of its own.
    ASSERT_FALSE(app.commands.empty());
    // The parameters are the package, an empty one and "1".
    EXPECT_EQ(app.commands.front(), "play_episode|first||1");
}

TEST_F(DragResetTest, ScreenGoneWhileTheBoxShows)
{
    dragKnobTo(301);
    frames(2);
    JMessageBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    // Deletes the widget that asked while its box is still open. The answer that follows must not
    // reach it, and nothing may be reset or played on its behalf.
    root.reset();
    dynamic_cast<JButton*>(box->findChild("left", true))->performClick();
    // Does the work of frames() without the screen, since root is null by now.
    for (int i = 0; i < 30; ++i) {
        app.getDialogManager()->update(JTime::fromMilliseconds(20));
        app.getOverlayRoot().update(JTime::fromMilliseconds(20));
    }
    EXPECT_TRUE(app.commands.empty());
}

TEST(DragResetWidget, UnknownPackageAndMissingParts)
{
    UiEnvironment env;
    // The target's name matches no child. The given threshold replaces the default of 30.
    env.writeLayout("parts.xml", "<Widget width=\"600\" height=\"100\"><DragResetWidget name=\"drag\" width=\"600\" "
                                 "height=\"100\" drag=\"knob\" target=\"nothing\" threshold=\"50\">"
                                 "<Widget name=\"knob\" width=\"40\" height=\"40\"/></DragResetWidget></Widget>");
    Widget root;
    root.loadXmlFile("parts.xml");
    auto* drag = dynamic_cast<DragResetWidget*>(root.findChild("drag", false));
    root.willAppear();
    EXPECT_EQ(drag->getThreshold(), 50.0f);
    // Without a target the knob cannot be picked up. The move, the release and the update after it
    // then run with no drag in progress and must leave the knob at 0.
    EXPECT_FALSE(root.touchDown(ofPoint(20, 20)));
    root.touchMoved(ofPoint(200, 20));
    root.touchUp(ofPoint(200, 20));
    root.update(JTime::fromMilliseconds(20));
    EXPECT_EQ(drag->getDragState(), DragResetWidget::kIdle);
    EXPECT_EQ(drag->getDragWidget()->getPosition(), ofPoint(0, 0, 0));
}

TEST_F(DragResetTest, UnknownPackageResetsNothing)
{
    writeLayout("nope.xml", "<Widget width=\"600\" height=\"100\"><DragResetWidget name=\"drag\" width=\"600\" "
                            "height=\"100\" drag=\"knob\" target=\"target\" reset=\"nope\">"
                            "<Widget name=\"knob\" x=\"0\" y=\"10\" width=\"40\" height=\"40\"/>"
                            "<Widget name=\"target\" x=\"300\" y=\"10\" width=\"100\" height=\"40\"/>"
                            "</DragResetWidget></Widget>");
    // Replaces the fixture's screen, which is destroyed here. drag has to be set anew below, or it
    // would point into the deleted tree.
    root = std::make_unique<Widget>();
    root->loadXmlFile("nope.xml");
    drag = dynamic_cast<DragResetWidget*>(root->findChild("drag", false));
    root->willAppear();
    ResetEventLog resets{kEventGameReset};
    dragKnobTo(301);
    frames(2);
    // The box comes up for an unknown package too; the name is looked up only after the answer.
    ASSERT_NE(shownBox(), nullptr);
    // Started just before the click, so the log holds what the answer causes.
    StdoutCapture capture;
    dynamic_cast<JButton*>(shownBox()->findChild("left", true))->performClick();
    frames(30);
    std::string log = capture.finish();
    EXPECT_NE(log.find("package \"nope\" is unknown"), std::string::npos) << log;
    // Even with nothing to reset the knob has to come home, or it would stay stuck in the
    // confirming state.
    EXPECT_EQ(drag->getDragState(), DragResetWidget::kIdle);
    EXPECT_TRUE(resets.seen.empty());
    EXPECT_TRUE(app.commands.empty());
}
