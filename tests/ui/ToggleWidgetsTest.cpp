// Check buttons, radio groups and tab rows: pending changes and their
// confirmation, the faces, the group event and the selected tab.
#include "UiTestSupport.h"

#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Factory.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "platform/AudioFakes.h"
#include "support/TempDir.h"
#include "ui/JCheckButton.h"
#include "ui/JRadioButton.h"
#include "ui/Label.h"
#include "ui/TabWidget.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The check button of CheckRig covers x 10 to 110 and y 10 to 60, so (60, 35) is its centre. The
// other point misses the button but still lies in the 400 × 300 root.
const ofPoint kInside(60, 35);
const ofPoint kOutside(300, 200);

// Notes every pending change it hears with the state the button had then,
// and keeps the last confirmation.
class RecordingListener : public JCheckButtonDelegate {
public:
    // The state is read during the call, so it is the pending one, as in "check:turningOn". The
    // confirmation is copied to let a test answer later, even when the button no longer exists.
    void checkButtonChanged(JCheckButton* button, const Confirmation& confirm) override
    {
        heard.push_back(button->getName() + ":" + JCheckButton::checkStateName(button->getCheckState()));
        last = confirm;
        if (confirmAtOnce)
            confirm(true);
    }
    std::vector<std::string> heard;
    Confirmation last;
    bool confirmAtOnce = false;
};

// Press and release at points in the parent's coordinates.
void tap(Widget& widget, const ofPoint& down, const ofPoint& up)
{
    // The release is sent whatever the press returned, so a refused press is followed by a release
    // too.
    widget.touchDown(down);
    widget.touchUp(up);
}

// The alpha is the top byte of the colour: 0x7FFFFFFF gives 127, and an opaque colour gives 255.
unsigned toggleAlphaOf(const Widget* widget)
{
    return widget->getColor() >> 24;
}

// The extra text goes into the opening tag as attributes. Without faces only the "on" child is
// written, so the button lacks one of its pair.
std::string checkButtonXml(const std::string& extra, bool faces)
{
    return "<CheckButton name=\"check\" x=\"10\" y=\"10\" width=\"100\" height=\"50\" " + extra + ">" +
           (faces ? "<Widget name=\"on\" width=\"10\" height=\"10\"/><Widget name=\"off\" width=\"10\" height=\"10\"/>"
                  : "<Widget name=\"on\" width=\"10\" height=\"10\"/>") +
           "</CheckButton>";
}

// A check button at (10, 10), 100 × 50, loaded from a layout file into a root.
struct CheckRig {
    CheckRig(UiEnvironment& env, const std::string& extra = std::string(), bool faces = true)
    {
        // Layout documents are cached by name: each rig writes a file of its own.
        static int files = 0;
        std::string file = "check" + std::to_string(++files) + ".xml";
        env.writeLayout(JButton::kDownAnimationFile, "<AnimController autoPlay=\"0\"/>");
        env.writeLayout(JButton::kUpAnimationFile, "<AnimController autoPlay=\"0\"/>");
        env.writeLayout(file, "<Widget width=\"400\" height=\"300\">" + checkButtonXml(extra, faces) + "</Widget>");
        root.loadXmlFile(file);
        // The button belongs to the tree under the root, so this pointer must not be used once the
        // rig is gone.
        button = dynamic_cast<JCheckButton*>(root.findChild("check", false));
        button->setCheckDelegate(&listener);
        root.willAppear();
        root.didAppear();
    }
    Widget* on() const { return button->findChild("on", false); }
    // Not for a rig made without faces, which has no "off" child.
    Widget* off() const { return button->findChild("off", false); }

    Widget root;
    JCheckButton* button = nullptr;
    RecordingListener listener;
};

} // namespace

// The value is matched exactly, with its case: "TRUE" and "yes" leave the button writable. A
// read-only button keeps its state on a tap and tells no listener, while a writable one becomes
// pending and tells it once.
TEST(JCheckButton, ReadOnlyOnlyForOneOrTrue)
{
    UiEnvironment env;
    struct Case {
        const char* value;
        bool readOnly;
    };
    for (const Case& c : {Case{"yes", false}, Case{"TRUE", false}, Case{"1", true}, Case{"true", true}}) {
        // A rig for each case, because the tap leaves a writable button pending.
        CheckRig rig(env, std::string("read_only=\"") + c.value + "\"");
        EXPECT_EQ(rig.button->isReadOnly(), c.readOnly) << c.value;
        tap(rig.root, kInside, kInside);
        EXPECT_EQ(rig.button->getCheckState(), c.readOnly ? JCheckButton::kOff : JCheckButton::kTurningOn) << c.value;
        EXPECT_EQ(rig.listener.heard.size(), c.readOnly ? 0u : 1u) << c.value;
    }
}

TEST(JCheckButton, TapMakesItPendingUntilTheListenerAnswers)
{
    UiEnvironment env;
    CheckRig rig(env);
    EXPECT_TRUE(rig.off()->isVisible());
    EXPECT_FALSE(rig.on()->isVisible());

    tap(rig.root, kInside, kInside);
    EXPECT_EQ(rig.listener.heard, std::vector<std::string>{"check:turningOn"});
    // While the change is pending the old face stays, at half alpha (127 of 255). The faces swap
    // only when the change is accepted.
    EXPECT_TRUE(rig.off()->isVisible());
    EXPECT_EQ(toggleAlphaOf(rig.off()), 127u);
    std::string line;
    rig.button->describe(line);
    EXPECT_NE(line.find(" check=turningOn"), std::string::npos) << line;

    // Pending: touches are refused and nobody is told again.
    EXPECT_FALSE(rig.button->touchDown(kInside));
    tap(rig.root, kInside, kInside);
    EXPECT_EQ(rig.listener.heard.size(), 1u);

    // A refusal brings back the state from before the tap and the full alpha of its face.
    rig.listener.last(false);
    EXPECT_EQ(rig.button->getCheckState(), JCheckButton::kOff);
    EXPECT_EQ(toggleAlphaOf(rig.off()), 255u);

    tap(rig.root, kInside, kInside);
    rig.listener.last(true);
    EXPECT_EQ(rig.button->getCheckState(), JCheckButton::kOn);
    EXPECT_TRUE(rig.on()->isVisible());
    EXPECT_FALSE(rig.off()->isVisible());
    EXPECT_EQ(toggleAlphaOf(rig.on()), 255u);

    // Turning off, accepted by a confirmation of "true", ends off.
    tap(rig.root, kInside, kInside);
    EXPECT_EQ(rig.listener.heard.back(), "check:turningOff");
    EXPECT_EQ(toggleAlphaOf(rig.on()), 127u);
    rig.listener.last(true);
    EXPECT_EQ(rig.button->getCheckState(), JCheckButton::kOff);
}

// What setChecked does depends on the state it finds. On a settled button the argument is the new
// state. On a pending one it is the answer to the change: after setOn and a tap the button is
// turning off, so true ends in kOff and false goes back to kOn.
TEST(JCheckButton, SetCheckedTable)
{
    UiEnvironment env;
    CheckRig rig(env);
    struct Case {
        void (JCheckButton::*settle)();
        bool tapFirst;
        bool accept;
        int after;
    };
    const Case cases[] = {
        {&JCheckButton::setOn, false, true, JCheckButton::kOn},
        {&JCheckButton::setOn, false, false, JCheckButton::kOff},
        {&JCheckButton::setOn, true, true, JCheckButton::kOff},
        {&JCheckButton::setOn, true, false, JCheckButton::kOn},
        {&JCheckButton::setOff, false, true, JCheckButton::kOn},
        {&JCheckButton::setOff, false, false, JCheckButton::kOff},
        {&JCheckButton::setOff, true, true, JCheckButton::kOn},
        {&JCheckButton::setOff, true, false, JCheckButton::kOff},
    };
    // All rows share one button. This works because setChecked leaves no row pending, and each row
    // first settles the button with setOn or setOff.
    for (const Case& c : cases) {
        (rig.button->*c.settle)();
        if (c.tapFirst)
            tap(rig.root, kInside, kInside);
        rig.button->setChecked(c.accept);
        // The pointer difference is the index of the row, printed when a row fails.
        EXPECT_EQ(rig.button->getCheckState(), c.after) << &c - cases;
    }
}

TEST(JCheckButton, ReleaseOutsideChangesNothing)
{
    UiEnvironment env;
    CheckRig rig(env);
    // The press lands on the button and the release beside it, which cancels the tap: no pending
    // state and no call to the listener, but the pressed look must still end.
    tap(rig.root, kInside, kOutside);
    EXPECT_EQ(rig.button->getCheckState(), JCheckButton::kOff);
    EXPECT_TRUE(rig.listener.heard.empty());
    EXPECT_FALSE(rig.button->isPressed());
}

// The button shows and dims its faces only as a pair. With "on" alone, setOn does not reveal the
// hidden child and a pending change does not dim it, though the check state itself moves on as
// usual.
TEST(JCheckButton, WithoutBothFacesTheChildrenKeepTheirVisibility)
{
    UiEnvironment env;
    CheckRig rig(env, std::string(), false);
    rig.on()->setVisible(false);
    rig.button->setOn();
    EXPECT_FALSE(rig.on()->isVisible());
    tap(rig.root, kInside, kInside);
    EXPECT_EQ(rig.button->getCheckState(), JCheckButton::kTurningOff);
    EXPECT_EQ(toggleAlphaOf(rig.on()), 255u);
}

// The confirmation can outlive the button, and the button can outlive its listener. Neither side
// may reach the other after its end.
TEST(JCheckButton, ConfirmationAfterTheButtonIsGoneDoesNothing)
{
    UiEnvironment env;
    RecordingListener listener;
    {
        CheckRig rig(env);
        rig.button->setCheckDelegate(&listener);
        tap(rig.root, kInside, kInside);
    }
    // The rig is destroyed by now, but the listener outside its block still holds a callable
    // confirmation. Both answers are tried, since each would otherwise change the button's state.
    ASSERT_TRUE(listener.last);
    listener.last(true);
    listener.last(false);
    // A listener gone before the tap is not told either.
    CheckRig rig(env);
    {
        RecordingListener shortLived;
        rig.button->setCheckDelegate(&shortLived);
    }
    // The tap still makes the button pending although nobody is left to answer it.
    tap(rig.root, kInside, kInside);
    EXPECT_EQ(rig.button->getCheckState(), JCheckButton::kTurningOn);
}

namespace {

// Every radio change event as "name:state" with its JSON.
class RadioEvents : public EventListener {
public:
    // Subscribes on construction, so a test that creates this after its rig does not record events
    // from the rig's setup.
    RadioEvents() { subscribe(JRadioButton::kChangeEvent); }
    bool onEvent(const Event& event) override
    {
        Json* data = event.data.json();
        // The event's JSON is kept as text because the data is only looked at during the call; an
        // event without JSON is noted as "-".
        seen.push_back(data != nullptr ? data->toString("") : std::string("-"));
        return false;
    }
    std::vector<std::string> seen;
};

// Radios side by side in one root, each 50 × 50, loaded from XML.
struct RadioRig {
    // "r1" and "r2" share both layout and group. "m" differs from them only in its layout and "h"
    // only in its group, so a radio that compared just one of the two names would be found out.
    explicit RadioRig(UiEnvironment& env)
    {
        env.writeLayout(JButton::kDownAnimationFile, "<AnimController autoPlay=\"0\"/>");
        env.writeLayout(JButton::kUpAnimationFile, "<AnimController autoPlay=\"0\"/>");
        env.writeLayout("radio.xml",
                        "<Widget width=\"400\" height=\"100\">"
                        "<RadioButton name=\"r1\" layout=\"L\" group=\"g\" x=\"0\" width=\"50\" height=\"50\"/>"
                        "<RadioButton name=\"r2\" layout=\"L\" group=\"g\" x=\"60\" width=\"50\" height=\"50\"/>"
                        "<RadioButton name=\"m\" layout=\"M\" group=\"g\" x=\"120\" width=\"50\" height=\"50\"/>"
                        "<RadioButton name=\"h\" layout=\"L\" group=\"h\" x=\"180\" width=\"50\" height=\"50\"/>"
                        "</Widget>");
        root.loadXmlFile("radio.xml");
        root.willAppear();
        root.didAppear();
        // All radios start on except "r1". A tap on "r1" can then be accepted, and whichever radio
        // reacts to it shows this by going off.
        for (const char* name : {"r1", "r2", "m", "h"}) {
            radio(name)->setRadioDelegate(&listener);
            radio(name)->setOn();
        }
        radio("r1")->setOff();
    }
    JRadioButton* radio(const std::string& name) { return dynamic_cast<JRadioButton*>(root.findChild(name, false)); }

    Widget root;
    RecordingListener listener;
};

} // namespace

// The group hears of a change only after it is confirmed. The event then switches off the radios
// with the same layout and group, apart from its sender.
TEST(JRadioButton, ConfirmedTapSwitchesTheRestOfItsGroupOff)
{
    UiEnvironment env;
    RadioRig rig(env);
    RadioEvents events;
    tap(rig.root, ofPoint(25, 25), ofPoint(25, 25));
    EXPECT_EQ(rig.radio("r1")->getCheckState(), JCheckButton::kTurningOn);
    ASSERT_EQ(rig.listener.heard, std::vector<std::string>{"r1:turningOn"});
    EXPECT_TRUE(events.seen.empty());

    rig.listener.last(true);
    // The expected text goes through Json as well, so that spacing and key order are those of the
    // class. The state is 0 although "r1" turned on: it is the state the others in the group have
    // to take.
    EXPECT_EQ(events.seen,
              std::vector<std::string>{Json(R"({"layout":"L","group":"g","state":0,"name":"r1"})").toString("")});
    EXPECT_EQ(rig.radio("r1")->getCheckState(), JCheckButton::kOn);
    EXPECT_EQ(rig.radio("r2")->getCheckState(), JCheckButton::kOff);
    EXPECT_EQ(rig.radio("m")->getCheckState(), JCheckButton::kOn);
    EXPECT_EQ(rig.radio("h")->getCheckState(), JCheckButton::kOn);

    // A refusal sends nothing.
    tap(rig.root, ofPoint(85, 25), ofPoint(85, 25));
    // The point (85, 25) lies in "r2", which spans x 60 to 110 and is off by now, so the tap made
    // it pending. The refusal puts it back, and "r1" must not have been switched off meanwhile.
    rig.listener.last(false);
    EXPECT_EQ(events.seen.size(), 1u);
    EXPECT_EQ(rig.radio("r1")->getCheckState(), JCheckButton::kOn);
}

// A radio that is on cannot be switched off by touch, only by the event of another one in its
// group. It refuses the press, which then goes on to the widget beneath it.
TEST(JRadioButton, OnRadioTakesNoTouchAndOtherDataIsIgnored)
{
    UiEnvironment env;
    RadioRig rig(env);
    // Something under "r2" takes what the radio that is on refuses.
    auto* under = new ProbeWidget("under", nullptr);
    under->takesTouches = true;
    under->setFrame(ofRectangle(60, 0, 50, 50));
    under->setOwnedByParent(true);
    // Index 0 puts the probe below the radios, so "r2" is asked first and the probe gets only what
    // "r2" refuses.
    rig.root.addChild(under, 0, true);
    EXPECT_TRUE(rig.root.touchDown(ofPoint(85, 25)));
    EXPECT_EQ(rig.root.getCapturedChild(), under);
    rig.root.touchUp(ofPoint(85, 25));
    EXPECT_TRUE(rig.listener.heard.empty());

    // Data of other kinds and events from itself leave a radio alone.
    std::vector<std::string> list{"L"};
    // Neither a list of strings nor a plain string is JSON data, even if the string reads "{}".
    sendNamedEvent(JRadioButton::kChangeEvent, EventValue(), EventValue(list));
    sendNamedEvent(JRadioButton::kChangeEvent, EventValue(), EventValue("{}"));
    Json own(R"({"layout":"L","group":"g","state":0,"name":"r2"})");
    // The data fits "r2" in both layout and group, so the sender alone makes the radio ignore it.
    // Without that check a radio would switch itself off with its own event.
    sendNamedEvent(JRadioButton::kChangeEvent, EventValue(rig.radio("r2")), EventValue(&own));
    EXPECT_EQ(rig.radio("r2")->getCheckState(), JCheckButton::kOn);
    // The same data from someone else switches it off.
    sendNamedEvent(JRadioButton::kChangeEvent, EventValue(), EventValue(&own));
    // This holds only if the event is delivered before sendNamedEvent returns.
    EXPECT_EQ(rig.radio("r2")->getCheckState(), JCheckButton::kOff);
}

// The same file is loaded before and after a screen is shown. A missing layout attribute and the
// value "current" both stand for the screen at loading time, or for an empty name when there is
// none. A name given in the file stays as it is.
TEST(JRadioButton, WithoutLayoutTakesTheCurrentScreensName)
{
    UiEnvironment env;
    ScreenScaler::instance().setDesignSize(1024, 768);
    env.writeLayout("layouts.xml", "<Layouts><Layout name=\"Options\" xml=\"o.xml\"/></Layouts>");
    env.writeLayout("o.xml", "<Layout/>");
    env.writeLayout("radios.xml", "<Widget><RadioButton name=\"a\"/><RadioButton name=\"b\" layout=\"current\"/>"
                                  "<RadioButton name=\"c\" layout=\"X\" group=\"g\"/></Widget>");
    Widget before;
    before.loadXmlFile("radios.xml");
    EXPECT_EQ(dynamic_cast<JRadioButton*>(before.findChild("a", false))->getLayoutName(), "");

    env.application().loadLayouts();
    env.application().changeLayout("Options", "");
    // The new screen is not in place as soon as changeLayout returns: the switcher gets five steps
    // of 20 ms, 100 ms in all, to finish.
    for (int i = 0; i < 5; ++i)
        env.application().getLayoutSwitcher().update(JTime::fromMilliseconds(20));
    ASSERT_NE(env.application().getCurrentLayout(), nullptr);
    Widget after;
    after.loadXmlFile("radios.xml");
    for (const char* name : {"a", "b"}) {
        auto* radio = dynamic_cast<JRadioButton*>(after.findChild(name, false));
        EXPECT_EQ(radio->getLayoutName(), "Options") << name;
        EXPECT_EQ(radio->getGroupName(), "") << name;
    }
    auto* named = dynamic_cast<JRadioButton*>(after.findChild("c", false));
    EXPECT_EQ(named->getLayoutName(), "X");
    EXPECT_EQ(named->getGroupName(), "g");
}

namespace {

// Writes a trace line for each command it gets.
class TabCommands : public CommandHandler {
public:
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override
    {
        // Keeps the command and its first parameter, as in "pick t1".
        seen.push_back(cmd + " " + (params.empty() ? std::string() : params[0]));
        return true;
    }
    std::vector<std::string> seen;
};

// Puts the fake sound factory in place for the life of the object. Copying is ruled out because
// the end of a copy would remove the factory while the first object still needs it.
struct FakeSounds {
    FakeSounds() { SoundFactory::setInstance(new audiotest::FakeFactory); }
    ~FakeSounds() { SoundFactory::setInstance(nullptr); }
    FakeSounds(const FakeSounds&) = delete;
    FakeSounds& operator=(const FakeSounds&) = delete;
};

// Each tab sends its own name as the parameter of "pick", so the recorded commands tell which tab
// was clicked and in what order.
std::string tabButton(const std::string& name, int x)
{
    return "<Button name=\"" + name + "\" x=\"" + std::to_string(x) + "\" width=\"40\" height=\"20\" sound=\"tab\">"
           "<Click cmd=\"pick\" param=\"" + name + "\" handler=\"tabs\"/></Button>";
}

} // namespace

TEST(TabWidget, FirstTabIsTappedAtEveryAppearanceAndStaysSelected)
{
    // Declared before the environment, so the fake factory is there when the sounds load and is
    // removed only after the environment is gone.
    FakeSounds sounds;
    UiEnvironment env;
    env.dir().write("sounds/sounds.xml", "<Sounds><Sound name=\"tab\" preload=\"1\">tab.wav</Sound></Sounds>");
    env.dir().write("sounds/tab.wav", "x");
    env.application().getSoundManager()->load(env.dir().file("sounds/sounds.xml"));
    env.writeLayout(JButton::kDownAnimationFile, "<AnimController autoPlay=\"0\"/>");
    env.writeLayout(JButton::kUpAnimationFile, "<AnimController autoPlay=\"0\"/>");
    env.writeLayout("tabs.xml", "<Widget width=\"400\" height=\"100\"><TabWidget name=\"tabs\" width=\"200\" height=\"20\">" +
                                    tabButton("t1", 0) + tabButton("t2", 50) + tabButton("t3", 100) +
                                    "<Text name=\"caption\" x=\"150\" width=\"40\" height=\"20\"/></TabWidget></Widget>");
    TabCommands commands;
    // The handler and the trace must be ready before the root appears, because the first click
    // comes with the appearance and not from a touch.
    CommandDispatcher::instance().registerHandler("tabs", &commands);
    ASSERT_TRUE(Trace::open(env.dir().file("trace.txt")));

    Widget root;
    root.loadXmlFile("tabs.xml");
    auto* tabs = dynamic_cast<TabWidget*>(root.findChild("tabs", false));
    auto tab = [&](const char* name) { return dynamic_cast<JButton*>(tabs->findChild(name, false)); };
    root.willAppear();
    root.didAppear();
    // One appearance gives one click, although both willAppear and didAppear were called.
    EXPECT_EQ(commands.seen, std::vector<std::string>{"pick t1"});
    EXPECT_EQ(tab("t1")->getState(), JButton::kStateSelected);
    EXPECT_FALSE(tab("t1")->isEnabled());
    EXPECT_TRUE(tab("t2")->isEnabled());
    // The tab row has four children, but the text is not a button and does not count as a tab.
    EXPECT_EQ(tabs->getTabs().size(), 3u);

    // The point lies in "t2", which spans x 50 to 90. Selecting a tab disables it, so it cannot be
    // clicked twice, and gives the one before it back its normal state.
    tap(root, ofPoint(70, 10), ofPoint(70, 10));
    EXPECT_EQ(commands.seen.back(), "pick t2");
    EXPECT_EQ(tab("t2")->getState(), JButton::kStateSelected);
    EXPECT_FALSE(tab("t2")->isEnabled());
    EXPECT_EQ(tab("t1")->getState(), JButton::kStateNormal);
    EXPECT_TRUE(tab("t1")->isEnabled());
    std::string line;
    tab("t2")->describe(line);
    EXPECT_NE(line.find("state=selected enabled=0"), std::string::npos) << line;

    // The next appearance clicks the first tab again; one that is selected
    // and disabled already ignores the tap.
    root.willDisappear();
    root.didDisappear();
    root.willAppear();
    EXPECT_EQ(commands.seen.back(), "pick t1");
    EXPECT_EQ(tab("t1")->getState(), JButton::kStateSelected);
    size_t clicks = commands.seen.size();
    // "t1" is still selected and disabled from the last appearance, so this one adds no command.
    root.willAppear();
    EXPECT_EQ(commands.seen.size(), clicks);
    EXPECT_EQ(tabs->getTabs().size(), 3u);

    // A tab removed since is never reached; the list is made afresh.
    tabs->removeChild(tab("t3"));
    // "t1" was disabled as the selected tab; enabled again, it can take the tap of the next
    // appearance.
    tab("t1")->setEnabled(true);
    root.willAppear();
    EXPECT_EQ(tabs->getTabs().size(), 2u);
    tap(root, ofPoint(70, 10), ofPoint(70, 10));
    EXPECT_EQ(commands.seen.back(), "pick t2");
    // The trace is closed before its file is read below, and the handler is unregistered while the
    // local object still exists.
    Trace::close();
    CommandDispatcher::instance().unregisterHandler("tabs", &commands);

    std::string trace = TempDir::read(env.dir().file("trace.txt"));
    EXPECT_NE(trace.find("sound tab"), std::string::npos) << trace;
}

TEST(TabWidget, WithoutButtonsNothingIsTapped)
{
    UiEnvironment env;
    std::vector<std::string> log;
    TabWidget tabs;
    tabs.setFrame(ofRectangle(0, 0, 100, 20));
    // The probe covers the whole row and takes touches, so a tap sent to any point of the row
    // would show up as ":down" in the log. It is no button, so the list of tabs stays empty.
    ProbeWidget probe("probe", &log);
    probe.takesTouches = true;
    probe.setFrame(ofRectangle(0, 0, 100, 20));
    tabs.addChild(&probe, 0, true);
    tabs.willAppear();
    EXPECT_TRUE(tabs.getTabs().empty());
    EXPECT_TRUE(logWith(log, ":down").empty());
    // A click without a button must be harmless; the test passes if the call simply returns.
    tabs.buttonClicked(nullptr);
}
