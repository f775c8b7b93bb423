// A dialog on its own: its frame from XML, the dismiss flags, its sounds and
// play list, and the events it sends.
#include "UiTestSupport.h"

#include "core/Event.h"
#include "core/Trace.h"
#include "core/EventListener.h"
#include "platform/AudioFakes.h"
#include "ui/Dialog.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Collects show and hide events in arrival order, each as the event name plus the sending dialog's
// name, such as "e_dialog_show:music". One vector comparison then checks order, sender and count
// together.
class EventRecorder : public EventListener {
public:
    EventRecorder()
    {
        subscribe(kEventDialogShow);
        subscribe(kEventDialogHide);
    }
    bool onEvent(const Event& event) override
    {
        Dialog* sender = event.sender.object<Dialog>();
        // A missing sender, or one that is not a Dialog, leaves the bare event name, so it shows
        // up as a mismatch in the list instead of a null dereference.
        names.push_back(event.name + (sender != nullptr ? ":" + sender->getName() : std::string()));
        return false;
    }
    std::vector<std::string> names;
};

// Hands back a dialog that has not been shown yet. The tests call willAppear(), dismiss() and
// hideImmediately() themselves and so choose when each stage starts.
std::unique_ptr<Dialog> loadDialog(const std::string& file)
{
    auto dialog = std::make_unique<Dialog>();
    dialog->setXmlFile(file);
    return dialog;
}

TEST(DialogTest, EveryShowingStartsFromTheXmlFrame)
{
    UiEnvironment env;
    env.writeLayout("d/plain.xml", "<Dialog name=\"plain\" x=\"10\" y=\"20\" width=\"100\" height=\"50\"/>");
    auto dialog = loadDialog("d/plain.xml");
    dialog->willAppear();
    EXPECT_EQ(dialog->getSavedFrame(), ofRectangle(10, 20, 100, 50));
    dialog->setPosition(300.0f, 400.0f);
    dialog->resetFrame();
    EXPECT_EQ(dialog->getFrame(), ofRectangle(10, 20, 100, 50));
    dialog->setPosition(300.0f, 400.0f);
    // The dialog is hidden while away from its place, so the next willAppear() has to undo the
    // move without a call to resetFrame().
    dialog->hideImmediately();
    dialog->willAppear();
    EXPECT_EQ(dialog->getFrame(), ofRectangle(10, 20, 100, 50));
    EXPECT_FALSE(dialog->isAnimating());
}

TEST(DialogTest, TheInfoDialogMovesUpFromTheBottomEdgeAndSwallowsTouchesMeanwhile)
{
    UiEnvironment env;
    // With design and window both 1024 × 768, a 400 × 300 dialog rests at x = (1024 - 400) / 2 =
    // 312 and y = (768 - 300) / 2 = 234. The expected frames below rest on these numbers.
    ScreenScaler::instance().setDesignSize(1024, 768);
    ScreenScaler::instance().setWindowSize(1024, 768);
    env.writeLayout("dialogs/info_dialog.xml",
                    TempDir::read(BuildPaths::bundleDir() + "/aspect/1024x768/dialogs/info_dialog.xml"));
    std::vector<std::string> log;  // outlives the probe
    auto dialog = loadDialog("dialogs/info_dialog.xml");
    auto* probe = new ProbeWidget("probe", &log);
    probe->takesTouches = true;
    // The probe is made with a plain new and not deleted here, so it has to be handed to its
    // parent before it is added.
    probe->setOwnedByParent(true);
    probe->setFrame(ofRectangle(0, 0, 400, 300));
    dialog->addChild(probe, 200, true);

    dialog->willAppear();
    EXPECT_EQ(dialog->getName(), "info");
    // The starting place applies from willAppear() on: y = 768 puts the dialog's top on the bottom
    // edge, so it cannot flash at its resting place before the first update().
    EXPECT_EQ(dialog->getFrame(), ofRectangle(312, 768, 400, 300));
    EXPECT_TRUE(dialog->isAnimating());
    EXPECT_NE(dialog->findChild("panel", false), nullptr);
    dialog->update(JTime::fromMilliseconds(100));
    // Halfway through the 200 ms the dialog has covered sin(45°) = 0.7071 of its 534 units: 768 -
    // 534 × 0.7071 = 390.405. The movement slows towards its end; a linear one would stand at 501
    // here.
    EXPECT_NEAR(dialog->getFrame().y, 390.405f, 0.01f);
    EXPECT_EQ(dialog->getFrame().x, 312.0f);
    // Consumed wherever it lands, and no child sees it.
    EXPECT_TRUE(dialog->touchDown(ofPoint(5000, 5000)));
    // This point lies inside the moving frame and over the probe, so the empty log shows that the
    // dialog held the touch back, not that the touch missed.
    EXPECT_TRUE(dialog->touchDown(ofPoint(400, 420)));
    dialog->touchUp(ofPoint(400, 420));
    EXPECT_TRUE(logWith(log, ":down").empty());
    dialog->update(JTime::fromMilliseconds(100));
    EXPECT_EQ(dialog->getFrame(), ofRectangle(312, 234, 400, 300));
    EXPECT_FALSE(dialog->isAnimating());
    EXPECT_FALSE(dialog->touchDown(ofPoint(5000, 5000)));
    EXPECT_TRUE(dialog->touchDown(ofPoint(400, 300)));
    EXPECT_EQ(logWith(log, ":down").size(), 1u);

    // The dismiss animation runs back to the bottom edge and stays there.
    dialog->dismiss();
    EXPECT_TRUE(dialog->isDismissing());
    EXPECT_TRUE(dialog->isAnimating());
    // The way down takes 150 ms, not the 200 ms of the way up. Half of it must leave the dialog
    // strictly between its two ends.
    dialog->update(JTime::fromMilliseconds(75));
    EXPECT_GT(dialog->getFrame().y, 234.0f);
    EXPECT_LT(dialog->getFrame().y, 768.0f);
    dialog->update(JTime::fromMilliseconds(75));
    EXPECT_FALSE(dialog->isAnimating());
    EXPECT_EQ(dialog->getFrame().y, 768.0f);
    // Once dismissed, a reset must not bring back the resting y of 234, or the dialog would pop up
    // again between the end of its animation and its removal.
    dialog->resetFrame();
    EXPECT_EQ(dialog->getFrame().y, 768.0f);
    dialog->hideImmediately();

    // Dismissed during the appear animation: it stops there and goes back down.
    dialog->willAppear();
    EXPECT_FALSE(dialog->isDismissing());
    // The dialog is about halfway up when dismiss() comes. One update of the full dismiss time
    // must still finish at 768, although the way down is shorter than usual.
    dialog->update(JTime::fromMilliseconds(100));
    dialog->dismiss();
    dialog->update(JTime::fromMilliseconds(150));
    EXPECT_FALSE(dialog->isAnimating());
    EXPECT_EQ(dialog->getFrame().y, 768.0f);

    // With animations off it appears in place at once.
    dialog->hideImmediately();
    dialog->disableAnimation();
    dialog->willAppear();
    EXPECT_FALSE(dialog->isAnimating());
    EXPECT_EQ(dialog->getFrame().y, 234.0f);
}

TEST(DialogTest, DismissingIsSetOnlyWhenAnAnimationIsWanted)
{
    UiEnvironment env;
    env.writeLayout("d/plain.xml", "<Dialog name=\"plain\" width=\"100\" height=\"50\"/>");
    env.writeLayout("d/unknown.xml", "<Dialog name=\"unknown\" animate=\"no_such_effector\" width=\"100\" height=\"50\"/>");
    env.writeLayout("d/image.xml", "<Dialog name=\"image\" animate=\"Image\" width=\"100\" height=\"50\"/>");
    // Each case gives a layout, whether animations are switched off first, and the isDismissing()
    // value expected after dismiss(). The last case pairs an "animate" value with disabled
    // animations to show that disabling wins.
    struct Case {
        const char* file;
        bool disable;
        bool dismissing;
    };
    const Case cases[] = {
        {"d/plain.xml", false, false},
        {"d/unknown.xml", false, true},  // no effector runs, yet the dismiss counts as animated
        {"d/image.xml", false, true},    // a widget class is not an effector
        {"d/unknown.xml", true, false},
    };
    for (const Case& c : cases) {
        auto dialog = loadDialog(c.file);
        if (c.disable)
            dialog->disableAnimation();
        dialog->willAppear();
        EXPECT_FALSE(dialog->isAnimating()) << c.file;
        // isDismissing() tells whether an animated dismiss was asked for, isDismissed() whether
        // the dialog was dismissed at all. The second must hold in every case, even where no
        // effector runs.
        dialog->dismiss();
        EXPECT_EQ(dialog->isDismissing(), c.dismissing) << c.file;
        EXPECT_FALSE(dialog->isAnimating()) << c.file;
        EXPECT_TRUE(dialog->isDismissed()) << c.file;
        dialog->hideImmediately();
        // Both flags belong to one showing, so a dialog object that is used again must start with
        // them cleared.
        dialog->willAppear();
        EXPECT_FALSE(dialog->isDismissing()) << c.file;
        EXPECT_FALSE(dialog->isDismissed()) << c.file;
    }
}

TEST(DialogTest, SoundsPlayListAndEvents)
{
    // The fake factory is installed before the environment exists and removed after the inner
    // block ends, so the sound and music managers live entirely within its time.
    auto* factory = new audiotest::FakeFactory;
    SoundFactory::setInstance(factory);
    {
        UiEnvironment env;
        env.dir().write("sounds/sounds.xml", "<Sounds><Sound name=\"sfx_dlg_appear\" preload=\"0\">a.wav</Sound>"
                                             "<Sound name=\"sfx_dlg_dismiss\" preload=\"0\">d.wav</Sound></Sounds>");
        env.dir().write("sounds/music.xml", "<Musics><Music name=\"m_menu\">m_menu.ogg</Music>"
                                            "<Music name=\"m_game\">m_game.ogg</Music>"
                                            "<PlayLists crossfade=\"0\"><List id=\"menu\"><Item name=\"m_menu\"/></List>"
                                            "<List id=\"game\"><Item name=\"m_game\"/></List></PlayLists></Musics>");
        for (const char* file : {"a.wav", "d.wav", "m_menu.ogg", "m_game.ogg"})
            env.dir().write(std::string("sounds/") + file, "x");
        Application& app = env.application();
        app.getSoundManager()->load(env.dir().file("sounds/sounds.xml"));
        app.getMusicManager()->load(env.dir().file("sounds/music.xml"));
        // A list has to be playing before the dialog appears, otherwise there would be nothing to
        // return to when it closes.
        app.getMusicManager()->playPlayList("menu");
        env.writeLayout("d/music.xml", "<Dialog name=\"music\" play_list=\"game\" width=\"10\" height=\"10\">"
                                       "<Properties><Property key=\"sfx_dlg_appear\">sfx_dlg_appear</Property>"
                                       "<Property key=\"sfx_dlg_dismiss\">sfx_dlg_dismiss</Property></Properties>"
                                       "</Dialog>");
        env.writeLayout("d/quiet.xml", "<Dialog name=\"quiet\" width=\"10\" height=\"10\"/>");
        ASSERT_TRUE(Trace::open(env.dir().file("trace.txt")));

        EventRecorder events;
        auto music = loadDialog("d/music.xml");
        // Without overlapping tracks the next list starts once the last one faded out.
        auto settle = [&app] {
            // Three steps of 600 ms give the old track time to fade out and the next list time to
            // start; the play list id is read after that.
            for (int i = 0; i < 3; ++i)
                app.getMusicManager()->update(JTime::fromMilliseconds(600));
        };
        music->willAppear();
        settle();
        EXPECT_EQ(app.getMusicManager()->getPlayListId(), "game");
        music->dismiss();
        // The second dismiss() must change nothing: the lists checked below hold one hide event
        // and one dismiss sound for this dialog.
        music->dismiss();
        music->willDisappear();
        music->didDisappear();
        settle();
        EXPECT_EQ(app.getMusicManager()->getPlayListId(), "menu");

        // This dialog names neither a play list nor sounds. The menu list must go on through its
        // showing, while its two events are still sent.
        auto quiet = loadDialog("d/quiet.xml");
        quiet->willAppear();
        quiet->dismiss();
        quiet->hideImmediately();
        settle();
        EXPECT_EQ(app.getMusicManager()->getPlayListId(), "menu");
        EXPECT_EQ(events.names, (std::vector<std::string>{"e_dialog_show:music", "e_dialog_hide:music",
                                                          "e_dialog_show:quiet", "e_dialog_hide:quiet"}));
        // The trace is closed before it is read, so that its lines are in the file.
        Trace::close();
        std::vector<std::string> sounds;
        std::istringstream trace(TempDir::read(env.dir().file("trace.txt")));
        // rfind() with position 0 matches only at the start of the line, which makes it a prefix
        // test. Other trace lines are passed over, and the comparison below then fails on a
        // missing, extra or repeated sound.
        for (std::string line; std::getline(trace, line);)
            if (line.rfind("sound ", 0) == 0)
                sounds.push_back(line);
        EXPECT_EQ(sounds, (std::vector<std::string>{"sound sfx_dlg_appear", "sound sfx_dlg_dismiss"}));
    }
    SoundFactory::setInstance(nullptr);
}

} // namespace

// A dialog that pops in: touches are swallowed while it grows, the dismiss
// leaves it faded and shrunk, and the next showing starts from its loaded alpha
// and scale even without an animation.
TEST(DialogTest, APopupDialogShownAgainWithoutAnimationIsVisible)
{
    UiEnvironment env;
    env.writeLayout("d/pop.xml", R"(<Dialog name="pop" animate="EfxPopup" width="200" height="100"/>)");
    std::vector<std::string> log;
    auto dialog = loadDialog("d/pop.xml");
    auto* probe = new ProbeWidget("probe", &log);
    probe->takesTouches = true;
    probe->setOwnedByParent(true);
    probe->setFrame(ofRectangle(0, 0, 200, 100));
    dialog->addChild(probe, 0, true);

    dialog->willAppear();
    // The top byte of the colour is the alpha: 0 is invisible and 255 opaque. The popup starts
    // invisible at half size.
    EXPECT_EQ(dialog->getColor() >> 24, 0u);
    EXPECT_FLOAT_EQ(dialog->getScaleX(), 0.5f);
    EXPECT_TRUE(dialog->isAnimating());
    EXPECT_TRUE(dialog->touchDown(ofPoint(50, 50)));
    dialog->touchUp(ofPoint(50, 50));
    EXPECT_TRUE(logWith(log, ":down").empty());
    dialog->update(JTime::fromMilliseconds(200));
    EXPECT_FALSE(dialog->isAnimating());
    EXPECT_EQ(dialog->getColor() >> 24, 255u);
    EXPECT_FLOAT_EQ(dialog->getScaleX(), 1.0f);

    dialog->dismiss();
    dialog->update(JTime::fromMilliseconds(150));
    EXPECT_FALSE(dialog->isAnimating());
    EXPECT_EQ(dialog->getColor() >> 24, 0u);
    EXPECT_FLOAT_EQ(dialog->getScaleX(), 0.5f);
    dialog->hideImmediately();

    // Cut short part-way, then shown again without animation.
    dialog->willAppear();
    // After 50 of the 200 ms the alpha and scale are part-way, and hideImmediately() leaves no
    // time to finish them. With animation off no effector would set them again, so willAppear()
    // has to restore the loaded values itself.
    dialog->update(JTime::fromMilliseconds(50));
    dialog->hideImmediately();
    dialog->disableAnimation();
    dialog->willAppear();
    EXPECT_FALSE(dialog->isAnimating());
    EXPECT_EQ(dialog->getColor() >> 24, 255u);
    EXPECT_FLOAT_EQ(dialog->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(dialog->getScale().y, 1.0f);
}
