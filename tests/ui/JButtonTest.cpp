// The push button: what a click runs and in which order, which touches click,
// the two kinds of press feedback, state pictures, hover glow, the press scale
// and the default press animation files of the sample bundle.
#include "UiTestSupport.h"

#include "animation/AnimationController.h"
#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "graphics/ofGraphics.h"
#include "platform/AudioFakes.h"
#include "resources/ImageManager.h"
#include "support/BuildPaths.h"
#include "support/DrawRecorder.h"
#include "support/SizedImage.h"
#include "support/StdoutCapture.h"
#include "ui/JButton.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

ScalingImage* addButtonPicture(ImageManager& cache, const std::string& name, float width, float height)
{
    auto image = std::make_unique<SizedImage>(width, height, name);
    ScalingImage* raw = image.get();
    cache.addImage(name, std::move(image));
    return raw;
}

JButton* button(Widget& root, const char* name)
{
    auto* found = dynamic_cast<JButton*>(root.findChild(name, false));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Counts clicks and, when tracing, writes one trace line per click.
class ButtonClickCounter : public JButtonDelegate {
public:
    void buttonClicked(JButton* button) override
    {
        ++clicks;
        last = button;
        if (Application* application = Application::instance())
            Trace::write("delegate", "queued=" + application->getMessageQueue().popMessage("list"));
    }
    int clicks = 0;
    JButton* last = nullptr;
};

// Writes a trace line for each command it gets.
class TracingHandler : public CommandHandler {
public:
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override
    {
        Trace::write("command", cmd + " " + (params.empty() ? std::string() : params[0]));
        return true;
    }
};

// Writes a trace line for each event it hears, with what it can see of the
// click at that moment.
class TracingListener : public EventListener {
public:
    TracingListener()
    {
        subscribe("button_event");
        subscribe(JButton::kUserInteractionEvent);
    }
    bool onEvent(const Event& event) override
    {
        JButton* sender = event.sender.object<JButton>();
        Json* data = event.data.json();
        bool queued = Application::instance()->getMessageQueue().hasMessage("list");
        Trace::write("event", event.name + " sender=" + (sender != nullptr ? sender->getName() : "-") +
                                  " json=" + (data != nullptr ? "1" : "0") + " queued=" + (queued ? "1" : "0"));
        return false;
    }
};

// Default press animations that wait to be played, as those of the bundle do.
void writeButtonPressAnimationFiles(UiEnvironment& env)
{
    env.writeLayout(JButton::kDownAnimationFile, "<AnimController autoPlay=\"0\"/>");
    env.writeLayout(JButton::kUpAnimationFile, "<AnimController autoPlay=\"0\"/>");
}

// The recording sound factory for the life of a test.
struct FakeSounds {
    FakeSounds() { SoundFactory::setInstance(new audiotest::FakeFactory); }
    ~FakeSounds() { SoundFactory::setInstance(nullptr); }
    FakeSounds(const FakeSounds&) = delete;
    FakeSounds& operator=(const FakeSounds&) = delete;
};

// A sound library that knows one effect; its plays show in the trace.
void loadOneSound(UiEnvironment& env, const std::string& name)
{
    env.dir().write("sounds/sounds.xml",
                    "<Sounds><Sound name=\"" + name + "\" preload=\"1\">" + name + ".wav</Sound></Sounds>");
    env.dir().write("sounds/" + name + ".wav", "x");
    env.application().getSoundManager()->load(env.dir().file("sounds/sounds.xml"));
}

std::vector<std::string> readLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(TempDir::read(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A root 400 × 300 with a button at (10, 10), 100 × 50, whose press
// animations are the controllers the test's default files make.
struct TouchRig {
    explicit TouchRig(UiEnvironment& env)
    {
        writeButtonPressAnimationFiles(env);
        root.setFrame(ofRectangle(0, 0, 400, 300));
        under = new ProbeWidget("under", &log);
        under->takesTouches = true;
        under->setFrame(ofRectangle(0, 0, 400, 300));
        under->setOwnedByParent(true);
        root.addChild(under, 10, true);
        TiXmlElement element("Button");
        element.SetAttribute("x", 10);
        element.SetAttribute("y", 10);
        element.SetAttribute("width", 100);
        element.SetAttribute("height", 50);
        target = new JButton("button");
        target->loadFromXml("t/buttons.xml", &element);
        target->setOwnedByParent(true);
        target->setDelegate(&counter);
        root.addChild(target, 100, true);
        root.willAppear();
        root.didAppear();
    }

    AnimationController* down() const { return target->getDownAnimation(); }
    AnimationController* up() const { return target->getUpAnimation(); }

    std::vector<std::string> log;
    Widget root;
    ProbeWidget* under = nullptr;
    JButton* target = nullptr;
    ButtonClickCounter counter;
};

// The buttons of the fixture layout file, loaded into a root, with waiting
// press animations.
class JButtonFile : public ::testing::Test {
protected:
    JButtonFile() : cache(*env.application().getImageManager())
    {
        writeButtonPressAnimationFiles(env);
        root.loadXmlFile("test/buttons.xml");
    }

    UiEnvironment env;
    ImageManager& cache;
    Widget root;
};

} // namespace

TEST(JButton, XmlAttributesAndChildren)
{
    UiEnvironment env;
    Widget root;
    StdoutCapture capture;
    root.loadXmlFile("test/buttons.xml");
    std::string log = capture.finish();
    EXPECT_NE(log.find("button image ../../../etc/x.png leaves the data folder"), std::string::npos) << log;

    JButton* full = button(root, "full");
    EXPECT_EQ(full->getStateImagePaths(), (std::map<std::string, std::string>{{"", "test/normal.png"},
                                                                               {"disabled", "test/disabled.png"},
                                                                               {"selected", "ui/selected.png"}}));
    EXPECT_EQ(full->getClickSound(), "tap");
    EXPECT_FALSE(full->isHoverable());
    EXPECT_TRUE(full->getFlipX());
    EXPECT_FALSE(full->getFlipY());
    EXPECT_FALSE(full->isOverlayMode());
    EXPECT_FALSE(full->isAutoSize());
    ASSERT_EQ(full->getClickCommands().size(), 2u);
    EXPECT_EQ(full->getClickCommands()[1].params, (std::vector<std::string>{"second"}));
    ASSERT_EQ(full->getEvents().size(), 1u);
    EXPECT_EQ(full->getMessages(), (std::vector<std::pair<std::string, std::string>>{{"list", "one"}, {"list", "two"}}));
    // The picture attributes of a plain image are not the button's.
    EXPECT_EQ(full->getImageName(), "");

    JButton* overlay = button(root, "overlay");
    EXPECT_TRUE(overlay->isOverlayMode());
    EXPECT_TRUE(overlay->isAutoSize());
    EXPECT_EQ(overlay->getClickSound(), "click");
    EXPECT_TRUE(overlay->isHoverable());
    EXPECT_EQ(overlay->getStateImagePaths().at("pressed"), "test/pressed.png");

    // A State named "pressed" wins over the attribute and switches to the press animations.
    JButton* both = button(root, "both");
    EXPECT_FALSE(both->isOverlayMode());
    EXPECT_EQ(both->getStateImagePaths().at("pressed"), "test/state_pressed.png");

    EXPECT_TRUE(button(root, "outside")->getStateImagePaths().empty());

    // Without the default files the press animations are controllers without a tree;
    // a controller declared in the layout is used as it is.
    JButton* declared = button(root, "declared");
    AnimationController* down = declared->getDownAnimation();
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down, declared->findAnimation(JButton::kDownAnimationName, false));
    EXPECT_TRUE(down->isOwnedByParent());
    ASSERT_NE(declared->getUpAnimation(), nullptr);
    EXPECT_EQ(declared->getUpAnimation()->getParent(), declared);
    EXPECT_EQ(declared->getUpAnimation()->getZOrder(), Widget::kDefaultXmlZ);
    EXPECT_EQ(declared->getChildren().size(), 2u);
    EXPECT_EQ(declared->findAnimation("no_such", true), nullptr);
}

TEST(JButton, ClickRunsSoundCommandsEventsMessagesDelegateThenInteraction)
{
    FakeSounds sounds;
    {
        UiEnvironment env;
        writeButtonPressAnimationFiles(env);
        loadOneSound(env, "tap");

        Widget root;
        root.loadXmlFile("test/buttons.xml");
        JButton* full = button(root, "full");
        ButtonClickCounter counter;
        full->setDelegate(&counter);
        TracingHandler handler;
        CommandDispatcher::instance().registerHandler("probe", &handler);
        TracingListener listener;

        ASSERT_TRUE(Trace::open(env.dir().file("trace.txt")));
        full->click();
        Trace::close();
        CommandDispatcher::instance().unregisterHandler("probe", &handler);

        EXPECT_EQ(readLines(env.dir().file("trace.txt")),
                  (std::vector<std::string>{"sound tap", "command go first", "command go second",
                                            "event button_event sender=full json=1 queued=0", "message list one",
                                            "message list two", "delegate queued=one",
                                            "event e_user_interaction sender=full json=1 queued=1"}));
        EXPECT_EQ(counter.last, full);
        EXPECT_EQ(env.application().getMessageQueue().popMessage("list"), "two");
    }
}

namespace {

// A delegate that deletes the button it hears about.
class DeletingDelegate : public JButtonDelegate {
public:
    void buttonClicked(JButton* button) override { delete button; }
};

// Hears "e_user_interaction" and notes whether it came with a button.
class InteractionListener : public EventListener {
public:
    InteractionListener() { subscribe(JButton::kUserInteractionEvent); }
    bool onEvent(const Event& event) override
    {
        senders.push_back(event.sender.object<JButton>() != nullptr ? "button" : "none");
        return false;
    }
    std::vector<std::string> senders;
};

} // namespace

TEST(JButton, AButtonDeletedByItsDelegateStillAnnouncesTheInteraction)
{
    UiEnvironment env;
    InteractionListener listener;
    DeletingDelegate deleting;
    auto* doomed = new JButton("doomed");
    doomed->setDelegate(&deleting);
    doomed->click();
    EXPECT_EQ(listener.senders, (std::vector<std::string>{"none"}));
}

TEST(JButton, ClickCommandsByCode)
{
    JButton button;
    button.addClickCommand("a", "1", "h");
    button.addClickCommand("b", "2", "");
    ASSERT_EQ(button.getClickCommands().size(), 2u);
    EXPECT_EQ(button.getClickCommands()[1].cmd, "b");
    button.setClickCommand("c", "3", "h");
    ASSERT_EQ(button.getClickCommands().size(), 1u);
    EXPECT_EQ(button.getClickCommands()[0].cmd, "c");
    EXPECT_EQ(button.getClickCommands()[0].params, (std::vector<std::string>{"3"}));
    EXPECT_EQ(button.getClickCommands()[0].handler, "h");
    button.clearClickCommands();
    EXPECT_TRUE(button.getClickCommands().empty());
}

TEST(JButton, OnlyATouchThatStaysInsideClicks)
{
    enum Step { Down, Move, Up, Cancel, Disable };
    struct Action {
        Step step;
        float x, y;
    };
    struct Case {
        const char* name;
        std::vector<Action> actions;
        int clicks;
        bool taken;      // the button took the touch-down
        bool upPlaying;  // the up animation played
        bool downPlaying;
    };
    // The button covers (10, 10) to (110, 60) in the root.
    const std::vector<Case> cases = {
        {"inside", {{Down, 50, 30}, {Up, 60, 40}}, 1, true, true, false},
        {"left edge", {{Down, 10, 30}, {Up, 10, 30}}, 0, false, false, false},
        {"top edge", {{Down, 50, 10}, {Up, 50, 10}}, 0, false, false, false},
        {"right edge", {{Down, 110, 30}, {Up, 110, 30}}, 0, false, false, false},
        {"bottom edge", {{Down, 50, 60}, {Up, 50, 60}}, 0, false, false, false},
        {"moves inside", {{Down, 50, 30}, {Move, 80, 50}, {Up, 80, 50}}, 1, true, true, false},
        {"out and back", {{Down, 50, 30}, {Move, 200, 30}, {Move, 50, 30}, {Up, 50, 30}}, 0, true, true, false},
        {"up outside", {{Down, 50, 30}, {Up, 200, 200}}, 0, true, true, false},
        {"cancelled", {{Down, 50, 30}, {Cancel, 50, 30}}, 0, true, true, false},
        {"disabled", {{Disable, 0, 0}, {Down, 50, 30}, {Up, 50, 30}}, 0, false, false, false},
        // Disabled during the press: no click, and the press visual stays.
        {"disabled while pressed", {{Down, 50, 30}, {Disable, 0, 0}, {Up, 50, 30}}, 0, true, false, true},
    };
    for (const Case& c : cases) {
        UiEnvironment env;
        TouchRig rig(env);
        bool taken = false;
        for (const Action& a : c.actions) {
            ofPoint p(a.x, a.y);
            switch (a.step) {
            case Down:
                rig.root.touchDown(p);
                taken = rig.root.getCapturedChild() == rig.target;
                break;
            case Move: rig.root.touchMoved(p); break;
            case Up: rig.root.touchUp(p); break;
            case Cancel: rig.root.touchCancelled(p); break;
            case Disable: rig.target->setEnabled(false); break;
            }
        }
        EXPECT_EQ(rig.counter.clicks, c.clicks) << c.name;
        EXPECT_EQ(taken, c.taken) << c.name;
        EXPECT_EQ(rig.up()->isPlaying(), c.upPlaying) << c.name;
        EXPECT_EQ(rig.down()->isPlaying(), c.downPlaying) << c.name;
        // A touch the button does not take reaches the widget under it.
        EXPECT_EQ(logWith(rig.log, ":down").size(), c.taken ? 0u : 1u) << c.name;
        if (c.name != std::string("disabled while pressed")) {
            EXPECT_FALSE(rig.target->isPressed()) << c.name;
        }
    }
}

TEST(JButton, ALostPressPlaysTheUpAnimationOnce)
{
    UiEnvironment env;
    TouchRig rig(env);
    rig.root.touchDown(ofPoint(50, 30));
    EXPECT_TRUE(rig.target->isPressed());
    EXPECT_TRUE(rig.down()->isPlaying());
    EXPECT_FALSE(rig.up()->isPlaying());
    rig.root.touchMoved(ofPoint(5, 5));
    EXPECT_FALSE(rig.down()->isPlaying());
    EXPECT_TRUE(rig.up()->isPlaying());
    // Once the up animation has ended, coming back and lifting plays nothing more.
    rig.up()->stop(false);
    rig.root.touchMoved(ofPoint(50, 30));
    rig.root.touchUp(ofPoint(50, 30));
    EXPECT_FALSE(rig.up()->isPlaying());
    EXPECT_FALSE(rig.down()->isPlaying());
    EXPECT_EQ(rig.counter.clicks, 0);
}

TEST(JButton, AChildThatTakesTheTouchKeepsTheButtonUnpressed)
{
    UiEnvironment env;
    TouchRig rig(env);
    auto* inner = new JButton("inner");
    inner->setFrame(ofRectangle(10, 10, 20, 20));
    ButtonClickCounter innerCounter;
    inner->setDelegate(&innerCounter);
    inner->setOwnedByParent(true);
    rig.target->addChild(inner, 200, true);

    rig.root.touchDown(ofPoint(30, 30)); // (20, 20) in the outer button, (10, 10) in the inner one
    EXPECT_TRUE(inner->isPressed());
    EXPECT_FALSE(rig.target->isPressed());
    EXPECT_FALSE(rig.down()->isPlaying());
    rig.root.touchUp(ofPoint(30, 30));
    EXPECT_EQ(innerCounter.clicks, 1);
    EXPECT_EQ(rig.counter.clicks, 0);
}

TEST(JButton, PressAnimationsNeedBothControllersAndTheEffectsSwitch)
{
    UiEnvironment env;
    TouchRig rig(env);
    rig.target->setEffectsEnabled(false);
    rig.root.touchDown(ofPoint(50, 30));
    rig.root.touchUp(ofPoint(50, 30));
    EXPECT_FALSE(rig.down()->isPlaying());
    EXPECT_FALSE(rig.up()->isPlaying());
    EXPECT_EQ(rig.counter.clicks, 1);

    // Without the up animation the down one is left alone at the release.
    rig.target->setEffectsEnabled(true);
    rig.target->removeChild(rig.up());
    EXPECT_EQ(rig.up(), nullptr);
    rig.root.touchDown(ofPoint(50, 30));
    rig.root.touchUp(ofPoint(50, 30));
    EXPECT_TRUE(rig.down()->isPlaying());
    EXPECT_EQ(rig.counter.clicks, 2);

    // enableEffects makes the missing one again.
    rig.target->enableEffects();
    ASSERT_NE(rig.up(), nullptr);
    EXPECT_EQ(rig.target->findAnimation(JButton::kUpAnimationName, false), rig.up());
}

TEST(JButton, ButtonsMadeInCodeHaveNoPressAnimationsUntilAskedFor)
{
    UiEnvironment env;
    writeButtonPressAnimationFiles(env);
    JButton button("code");
    button.setFrame(ofRectangle(0, 0, 10, 10));
    EXPECT_EQ(button.getDownAnimation(), nullptr);
    button.touchDown(ofPoint(5, 5));
    button.touchUp(ofPoint(5, 5));
    button.setEffectsEnabled(false);
    button.enableEffects();
    EXPECT_TRUE(button.isEffectsEnabled());
    ASSERT_NE(button.getDownAnimation(), nullptr);
    EXPECT_TRUE(button.getDownAnimation()->isXmlLoaded());
    EXPECT_FALSE(button.getDownAnimation()->isPlaying());
    // Asking again makes nothing new.
    button.enableEffects();
    EXPECT_EQ(button.getChildren().size(), 2u);
}

TEST_F(JButtonFile, OverlayModeLaysThePressedPictureOverTheButton)
{
    ScalingImage* normal = addButtonPicture(cache, "test/normal.png", 80, 40);
    ScalingImage* pressed = addButtonPicture(cache, "test/pressed.png", 80, 40);
    JButton* overlay = button(root, "overlay");
    auto* label = new Widget("label");
    label->setOwnedByParent(true);
    overlay->addChild(label, Widget::kDefaultXmlZ, true);
    root.willAppear();
    root.didAppear();
    // A button without an XML size takes its picture's.
    EXPECT_EQ(overlay->getFrame(), ofRectangle(0, 0, 80, 40));
    EXPECT_EQ(overlay->getImageRegion().getImage(), normal);

    ButtonClickCounter counter;
    overlay->setDelegate(&counter);
    ASSERT_TRUE(overlay->touchDown(ofPoint(40, 20)));
    JImage* shown = overlay->getPressedOverlay();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getParent(), overlay);
    EXPECT_EQ(shown->getName(), "pressed");
    EXPECT_EQ(shown->getImageRegion().getImage(), pressed);
    EXPECT_EQ(shown->getFrame(), ofRectangle(0, 0, 80, 40));
    // Over the button's own picture, under the children from XML.
    EXPECT_EQ(shown->getZOrder(), 0);
    EXPECT_EQ(overlay->getChildren().back(), label);
    EXPECT_EQ(overlay->getState(), "");
    EXPECT_FALSE(overlay->getDownAnimation()->isPlaying());

    overlay->touchUp(ofPoint(40, 20));
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(overlay->getPressedOverlay(), nullptr);
    EXPECT_EQ(overlay->findChild("pressed", false), nullptr);
    EXPECT_FALSE(overlay->getUpAnimation()->isPlaying());

    // A lost press takes the overlay away and returns to the normal state.
    overlay->touchDown(ofPoint(40, 20));
    overlay->touchMoved(ofPoint(100, 20));
    EXPECT_EQ(overlay->getPressedOverlay(), nullptr);
    // Also when a state is set during the press; "disabled" is kept.
    overlay->touchDown(ofPoint(40, 20));
    overlay->setState("disabled");
    EXPECT_EQ(overlay->getPressedOverlay(), nullptr);
    EXPECT_EQ(overlay->getState(), "disabled");
    overlay->touchUp(ofPoint(40, 20));
    EXPECT_EQ(counter.clicks, 2);

    // A click from code shows the pressed state, and it stays.
    overlay->setState("");
    overlay->setEnabled(false);
    overlay->performClick();
    EXPECT_EQ(counter.clicks, 3);
    EXPECT_EQ(overlay->getState(), "pressed");
    EXPECT_EQ(overlay->getImageRegion().getImage(), pressed);
    EXPECT_TRUE(overlay->isPressed());
    EXPECT_EQ(overlay->getPressedOverlay(), nullptr);
    root.willDisappear();
    root.didDisappear();
    EXPECT_FALSE(overlay->isPressed());

    // A button deleted in the middle of a press takes its overlay along.
    overlay->setEnabled(true);
    root.willAppear();
    ASSERT_TRUE(overlay->touchDown(ofPoint(40, 20)));
    EXPECT_EQ(overlay->getPressedOverlay()->getParent(), overlay);
}

TEST_F(JButtonFile, AnOverlayWithoutItsPictureIsNotAttached)
{
    JButton* overlay = button(root, "overlay");
    overlay->setFrame(ofRectangle(0, 0, 50, 50));
    root.willAppear();
    ASSERT_TRUE(overlay->touchDown(ofPoint(10, 10)));
    ASSERT_NE(overlay->getPressedOverlay(), nullptr);
    EXPECT_EQ(overlay->getPressedOverlay()->getParent(), nullptr);
    overlay->touchCancelled(ofPoint(10, 10));
    EXPECT_EQ(overlay->getPressedOverlay(), nullptr);
}

TEST(JButton, PerformClickPlaysTheDownAnimationThenClicks)
{
    UiEnvironment env;
    TouchRig rig(env);
    rig.target->setEnabled(false);
    rig.target->performClick();
    EXPECT_EQ(rig.counter.clicks, 1);
    EXPECT_TRUE(rig.target->isPressed());
    // The click itself turns the press into the up animation.
    EXPECT_FALSE(rig.down()->isPlaying());
    EXPECT_TRUE(rig.up()->isPlaying());

    // A tap by code off the current screen goes to the button itself.
    rig.target->setEnabled(true);
    rig.target->performTap();
    EXPECT_EQ(rig.counter.clicks, 2);
}

TEST_F(JButtonFile, StatePicturesComeAndGoWithTheButton)
{
    ScalingImage* normal = addButtonPicture(cache, "test/normal.png", 80, 40);
    ScalingImage* disabled = addButtonPicture(cache, "test/disabled.png", 80, 40);
    addButtonPicture(cache, "ui/selected.png", 80, 40);
    ScalingImage* byCode = addButtonPicture(cache, "code.png", 30, 30);
    JButton* full = button(root, "full");

    root.willAppear();
    root.didAppear();
    EXPECT_EQ(full->getImage(), normal);
    EXPECT_EQ(full->getImageRegion().getImage(), normal);
    EXPECT_TRUE(full->hasStateImage("disabled"));
    EXPECT_FALSE(full->hasStateImage("pressed"));
    // Three buttons of the file show the normal picture.
    EXPECT_EQ(cache.getReferenceCount("test/normal.png"), 3u);
    EXPECT_EQ(cache.getReferenceCount("ui/selected.png"), 1u);

    full->setState("disabled");
    EXPECT_EQ(full->getImageRegion().getImage(), disabled);
    // A state without a picture keeps what is shown.
    full->setState("highlight");
    EXPECT_EQ(full->getState(), "highlight");
    EXPECT_EQ(full->getImageRegion().getImage(), disabled);
    full->setState("");
    EXPECT_EQ(full->getImageRegion().getImage(), normal);

    // A picture by code replaces the normal state's file; the taken one still goes back.
    full->setImage(byCode);
    EXPECT_EQ(full->getImage(), byCode);
    EXPECT_EQ(full->getImageRegion().getImage(), byCode);
    EXPECT_EQ(full->getStateImagePaths().count(""), 0u);
    root.willDisappear();
    root.didDisappear();
    EXPECT_EQ(cache.getReferenceCount("test/normal.png"), 0u);
    EXPECT_EQ(cache.getReferenceCount("test/disabled.png"), 0u);
    EXPECT_EQ(cache.getReferenceCount("ui/selected.png"), 0u);
    EXPECT_FALSE(full->hasStateImage("disabled"));
    EXPECT_EQ(full->getImage(), byCode);
    EXPECT_EQ(full->getImageRegion().getImage(), byCode);

    // The next showing takes them again and shows the current state.
    full->setState("disabled");
    root.willAppear();
    EXPECT_EQ(cache.getReferenceCount("test/disabled.png"), 1u);
    EXPECT_EQ(full->getImageRegion().getImage(), disabled);
    root.willDisappear();
    root.didDisappear();
    // The picture shown was given back: it is not kept in the widget.
    EXPECT_EQ(full->getImageRegion().getImage(), nullptr);

    // Preloading only queues the files.
    cache.holdLoader(true);
    Widget::PreloadStack stack;
    full->preloadStep(stack, true);
    EXPECT_EQ(cache.getPreloadRequests(), (std::vector<std::string>{"test/disabled.png", "ui/selected.png"}));
    EXPECT_EQ(cache.getReferenceCount("test/disabled.png"), 0u);
    cache.holdLoader(false);
}

TEST_F(JButtonFile, WithoutAnXmlSizeTheButtonFitsItsChildren)
{
    JButton* overlay = button(root, "overlay");
    auto* child = new Widget("child");
    child->setOwnedByParent(true);
    overlay->addChild(child, 100, true);
    child->setFrame(ofRectangle(5, 5, 60, 30));
    EXPECT_EQ(overlay->getFrame(), ofRectangle(0, 0, 65, 35));
    // With an XML size it keeps it.
    JButton* full = button(root, "full");
    auto* other = new Widget("other");
    other->setOwnedByParent(true);
    full->addChild(other, 100, true);
    other->setFrame(ofRectangle(0, 0, 300, 300));
    EXPECT_EQ(full->getFrame(), ofRectangle(10, 10, 100, 50));
}

TEST(JButton, HoverGlowRisesAndFallsWithThePointer)
{
    FakeSounds sounds;
    {
        UiEnvironment env;
        writeButtonPressAnimationFiles(env);
        loadOneSound(env, "hum");
        Application& app = env.application();
        Widget root;
        root.setFrame(ofRectangle(0, 0, 400, 300));
        auto* hover = new JButton("hover");
        hover->setFrame(ofRectangle(100, 100, 50, 50));
        hover->setOwnedByParent(true);
        hover->set(JButton::kHoverSoundProperty, "hum");
        root.addChild(hover, 100, true);
        const JTime step = JTime::fromMilliseconds(100);

        ASSERT_TRUE(Trace::open(env.dir().file("trace.txt")));
        app.touchMoved(ofPoint(120, 120));
        EXPECT_TRUE(root.touchHover(ofPoint(120, 120)));
        EXPECT_TRUE(hover->touchHover(ofPoint(121, 121)));
        for (int i = 0; i < 4; ++i) {
            EXPECT_LT(hover->getGlow(), 1.0f) << i;
            root.update(step);
        }
        EXPECT_FLOAT_EQ(hover->getGlow(), 1.0f);
        // The pointer leaves: the next update notices, and the glow falls over 0.5 s.
        app.touchMoved(ofPoint(10, 10));
        for (int i = 0; i < 5; ++i) {
            EXPECT_GT(hover->getGlow(), 0.0f) << i;
            root.update(step);
        }
        EXPECT_FALSE(hover->isHovered());
        EXPECT_NEAR(hover->getGlow(), 0.0f, 1e-5f);
        Trace::close();
        // The sound plays once per entry.
        EXPECT_EQ(readLines(env.dir().file("trace.txt")), (std::vector<std::string>{"sound hum"}));

        // Edges are outside; switching hover off clears it.
        EXPECT_FALSE(hover->touchHover(ofPoint(100, 120)));
        EXPECT_TRUE(hover->touchHover(ofPoint(120, 120)));
        hover->setHoverEnabled(false);
        EXPECT_FALSE(hover->isHovered());
        EXPECT_FALSE(hover->touchHover(ofPoint(120, 120)));

        // A button that is not hoverable is hovered without taking the hover,
        // and its glow stays where it is.
        hover->setHoverEnabled(true);
        TiXmlElement element("Button");
        element.SetAttribute("hoverable", "0");
        auto* flat = new JButton("flat");
        flat->loadFromXml("t/x.xml", &element);
        flat->setFrame(ofRectangle(0, 0, 50, 50));
        flat->setOwnedByParent(true);
        root.addChild(flat, 100, true);
        EXPECT_FALSE(flat->touchHover(ofPoint(20, 20)));
        EXPECT_TRUE(flat->isHovered());
        root.update(step);
        EXPECT_EQ(flat->getGlow(), 0.0f);
    }
}

TEST(JButton, PressScaleAndGlowOnlyChangeTheDrawing)
{
    UiEnvironment env;
    ofResetDrawingState();
    ScreenScaler::instance().setDesignSize(1024, 768);
    ScreenScaler::instance().setWindowSize(1024, 768);
    ofEnableAlphaBlending();
    DrawRecorder recorder;
    {
        SizedImage picture(100, 50, "face");
        JButton face("face");
        face.setFrame(ofRectangle(100, 100, 100, 50));
        face.setImage(&picture);
        face.setColor(0x80FFFFFFu);
        face.setPressScale(ofPoint(0.5f, 0.5f, 0.0f));
        recorder.clear();
        face.render();
        std::vector<DrawRecorder::Drawn> drawn = recorder.drawn();
        ASSERT_EQ(drawn.size(), 1u);
        // About the centre of the frame.
        EXPECT_EQ(drawn[0].world, ofRectangle(125, 112.5f, 50, 25));
        EXPECT_EQ(face.getScale(), ofPoint(1, 1, 0));
        EXPECT_EQ(face.getFrame(), ofRectangle(100, 100, 100, 50));
        EXPECT_TRUE(face.touchDown(ofPoint(105, 105))); // outside the drawn picture, inside the frame

        // Hovered at full glow: the picture again, additive, at 0.3 of the widget's alpha.
        face.touchHover(ofPoint(150, 125));
        env.application().touchMoved(ofPoint(150, 125));
        face.update(JTime::fromMilliseconds(500));
        ASSERT_FLOAT_EQ(face.getGlow(), 1.0f);
        recorder.clear();
        face.render();
        drawn = recorder.drawn();
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[1].blend, OF_BLENDMODE_ADD);
        EXPECT_NEAR(drawn[1].color[3], (128.0f / 255.0f) * (38.0f / 255.0f), 1e-3f);
        EXPECT_EQ(ofGetBlendMode(), OF_BLENDMODE_ALPHA);

        // Showing the button again resets the press scale.
        face.willAppear();
        EXPECT_EQ(face.getPressScale(), ofPoint(1, 1, 0));
    }
    ofResetDrawingState();
}

TEST(JButton, ButtonDelegatesAreHandedDownTheTree)
{
    struct Case {
        bool recursive;
        bool nested;  // the button inside the plain child, and the one inside the outer button
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        Widget root;
        auto* direct = new JButton("direct");
        auto* plain = new Widget("plain");
        auto* inPlain = new JButton("in_plain");
        auto* inButton = new JButton("in_button");
        for (Widget* w : std::initializer_list<Widget*>{direct, plain, inPlain, inButton})
            w->setOwnedByParent(true);
        root.addChild(direct, 0, true);
        root.addChild(plain, 0, true);
        plain->addChild(inPlain, 0, true);
        direct->addChild(inButton, 0, true);
        ButtonClickCounter counter;
        root.setButtonDelegate(&counter, c.recursive);
        EXPECT_EQ(direct->getDelegate(), &counter);
        EXPECT_EQ(inPlain->getDelegate() == &counter, c.nested);
        EXPECT_EQ(inButton->getDelegate() == &counter, c.nested);
    }
    // The link is weak: a delegate gone before the click is not told.
    JButton lone;
    {
        ButtonClickCounter gone;
        lone.setDelegate(&gone);
    }
    EXPECT_EQ(lone.getDelegate(), nullptr);
    lone.click();
}

// The sample bundle's press animations shrink the button while the finger is
// down and bring it back when it lifts.
TEST(JButton, TheBundlesPressAnimationsScaleThePress)
{
    UiEnvironment env;
    for (const std::string& file : {JButton::kDownAnimationFile, JButton::kUpAnimationFile})
        env.writeLayout(file, TempDir::read(BuildPaths::bundleDir() + "/aspect/1024x768/" + file));
    Widget root;
    root.setFrame(ofRectangle(0, 0, 400, 300));
    TiXmlElement element("Button");
    element.SetAttribute("width", 100);
    element.SetAttribute("height", 50);
    auto* pressed = new JButton("pressed");
    pressed->loadFromXml("t/x.xml", &element);
    pressed->setOwnedByParent(true);
    root.addChild(pressed, 100, true);
    root.willAppear();
    root.didAppear();
    const JTime frame = JTime::fromMilliseconds(16);
    auto settle = [&root, frame] {
        for (int i = 0; i < 30; ++i)
            root.update(frame);
    };
    settle();
    EXPECT_EQ(pressed->getPressScale(), ofPoint(1, 1, 0));

    ASSERT_TRUE(root.touchDown(ofPoint(50, 25)));
    root.update(frame);
    EXPECT_LT(pressed->getPressScale().x, 1.0f);
    EXPECT_GT(pressed->getPressScale().x, 0.9f);
    settle();
    EXPECT_NEAR(pressed->getPressScale().x, 0.9f, 1e-4f);
    EXPECT_NEAR(pressed->getPressScale().y, 0.9f, 1e-4f);

    root.touchUp(ofPoint(50, 25));
    settle();
    EXPECT_FALSE(pressed->getUpAnimation()->isPlaying());
    EXPECT_NEAR(pressed->getPressScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(pressed->getPressScale().y, 1.0f, 1e-4f);
}

// Every aspect folder of the sample bundle has both default press animations,
// and they wait to be played by the button (they do not play when shown).
TEST(JButton, BundleHasTheDefaultPressAnimations)
{
    for (const char* aspect : {"1024x768", "320x568"}) {
        for (const std::string& file : {JButton::kDownAnimationFile, JButton::kUpAnimationFile}) {
            std::string path = BuildPaths::bundleDir() + "/aspect/" + aspect + "/" + file;
            TiXmlDocument document;
            ASSERT_TRUE(document.LoadFile(path.c_str())) << path;
            const TiXmlElement* root = document.RootElement();
            ASSERT_NE(root, nullptr) << path;
            EXPECT_EQ(root->ValueStr(), "AnimController") << path;
            EXPECT_STREQ(root->Attribute("autoPlay"), "0") << path;
            ASSERT_NE(root->FirstChildElement("EfxButtonScaleXY"), nullptr) << path;
        }
    }
}

// The pointer without a button reaches the current screen through the
// application, as a touch would, but not past a dialog on the overlay.
TEST(JButton, ApplicationHoverReachesTheCurrentScreenUnlessADialogIsUp)
{
    FakeSounds sounds;
    {
        UiEnvironment env;
        writeButtonPressAnimationFiles(env);
        loadOneSound(env, "hum");
        Application& app = env.application();
        ScreenScaler::instance().setDesignSize(1024, 768);
        env.writeLayout("layouts.xml", "<Layouts><Layout name=\"MainMenu\" xml=\"m.xml\"/></Layouts>");
        env.writeLayout("m.xml", "<Layout/>");
        app.loadLayouts();
        app.changeLayout("MainMenu", "");
        app.getLayoutSwitcher().update(JTime::fromMilliseconds(20));
        Layout* screen = app.getCurrentLayout();
        ASSERT_NE(screen, nullptr);
        auto* button = new JButton("b");
        button->setFrame(ofRectangle(100, 100, 50, 50));
        button->setOwnedByParent(true);
        button->set(JButton::kHoverSoundProperty, "hum");
        screen->addChild(button, 100, true);

        ASSERT_TRUE(Trace::open(env.dir().file("trace.txt")));
        EXPECT_TRUE(app.touchHover(ofPoint(120, 130)));
        EXPECT_TRUE(app.touchHover(ofPoint(121, 130)));
        EXPECT_TRUE(button->isHovered());
        EXPECT_EQ(app.getLastTouch(), ofPoint(121, 130));
        app.touchHover(ofPoint(10, 10));
        EXPECT_FALSE(button->isHovered());

        Widget dialog("dialog");
        dialog.setFrame(ofRectangle(0, 0, 1024, 768));
        app.getOverlayRoot().addChild(&dialog, 0, false);
        app.touchHover(ofPoint(120, 130));
        EXPECT_FALSE(button->isHovered());
        EXPECT_EQ(app.getLastTouch(), ofPoint(120, 130));
        app.getOverlayRoot().removeChild(&dialog);
        Trace::close();
        EXPECT_EQ(readLines(env.dir().file("trace.txt")), (std::vector<std::string>{"sound hum"}));
    }
}
