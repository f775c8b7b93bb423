// The application as the screen switcher's delegate and its "layout" word.
#include "ScreenTestSupport.h"
#include "UiTestSupport.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/EventDispatcher.h"
#include "core/Trace.h"

#include <gtest/gtest.h>

namespace {

// A screen that answers commands, to see who is "cur_layout".
class AnsweringLayout : public Layout {
public:
    // Answers only "who", and only if the layout has a name. The tests send this word to
    // Layout::kHandlerName to find out whether an AnsweringLayout is registered there.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>&) override
    {
        return cmd == "who" && !getLayoutName().empty();
    }
};

// Notes, for "event_layout_will_change", whether "cur_layout" already answers.
class WillChangeProbe : public EventListener {
public:
    // Subscribes on construction, so a probe sees only the changes made after it was created.
    WillChangeProbe() { subscribe(kEventLayoutWillChange); }
    bool onEvent(const Event& event) override
    {
        Layout* layout = event.data.object<Layout>();
        // The command is sent from inside the event, so the entry shows who is registered at that
        // very moment. It reads "MainMenu:current" if the handler answers and "MainMenu:none" if
        // it does not.
        seen.push_back((layout != nullptr ? layout->getLayoutName() : std::string("null")) + ":" +
                       (CommandDispatcher::instance().dispatch(Command("who", {}, Layout::kHandlerName)) ? "current"
                                                                                                       : "none"));
        return false;
    }
    std::vector<std::string> seen;
};

// Steps the switcher by hand over a small set of screens and writes the trace to a file in the
// environment's directory, so tests can compare screens, events and trace lines.
class ApplicationScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The class has to be registered before a screen is made, because the list below refers to
        // it by name.
        IM_FACTORY_REGISTER("AnsweringLayout", AnsweringLayout);
        ScreenScaler::instance().setDesignSize(1024, 768);
        // Empty has neither a file nor the answering class, so "who" gets no answer while it is
        // the current screen.
        env.writeLayout("layouts.xml", "<Layouts><Layout name=\"MainMenu\" xml=\"m.xml\" class=\"AnsweringLayout\"/>"
                                       "<Layout name=\"Options\" xml=\"o.xml\" class=\"AnsweringLayout\"/>"
                                       "<Layout name=\"Empty\"/></Layouts>");
        env.writeLayout("m.xml", "<Layout/>");
        env.writeLayout("o.xml", "<Layout/>");
        // Not in the list above; it is reached only by setting it as the pending file of Options.
        env.writeLayout("o2.xml", "<Layout><Widget name=\"other\"/></Layout>");
        app().loadLayouts();
        Trace::open(env.dir().file("trace.txt"));
    }
    // Runs before the members are destroyed, so the trace is closed while the environment still
    // exists.
    void TearDown() override { Trace::close(); }

    Application& app() { return env.application(); }
    // One step of 20 ms completes a switch that has no transition. A switch with a transition
    // needs more of them.
    void step() { app().getLayoutSwitcher().update(JTime::fromMilliseconds(20)); }
    std::vector<std::string> traceLines()
    {
        std::vector<std::string> out;
        std::string text = TempDir::read(env.dir().file("trace.txt"));
        size_t start = 0;
        // Takes only lines that end in a newline: "a\nb" gives just "a". An empty file gives no
        // lines.
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            out.push_back(text.substr(start, end - start));
        return out;
    }

    // Before the environment: the screens log into it until they are deleted.
    std::vector<std::string> log;
    UiEnvironment env;
};

} // namespace

TEST_F(ApplicationScreensTest, LayoutWordAndCurrentLayout)
{
    struct Case {
        std::vector<std::string> params;
        bool result;
        std::string current;
    };
    // The cases run in order on one application, so each starts on the screen the one before it
    // left. Nope reports true although the screen stays, so the result does not say that a switch
    // took place. The final "back" returns from Options to MainMenu.
    const Case cases[] = {
        {{}, false, ""},
        {{"MainMenu"}, true, "MainMenu"},
        {{"Options", "crossfade", "extra"}, true, "Options"},
        {{"Nope"}, true, "Options"},
        {{"back"}, true, "MainMenu"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app().handleCommand("layout", c.params), c.result);
        // Thirty steps make 600 ms, long enough for the crossfade case to finish.
        for (int i = 0; i < 30; ++i)
            step();
        EXPECT_EQ(app().getLayoutSwitcher().getCurrentName(), c.current);
        Layout* current = app().getCurrentLayout();
        // Before the first switch there is no current layout; it is treated as an empty name so
        // that one comparison covers every case.
        EXPECT_EQ(current != nullptr ? current->getLayoutName() : std::string(), c.current);
    }
    // The word has to match in full; a longer one that merely begins with it is refused.
    EXPECT_FALSE(app().handleCommand("layouts", {"Options"}));
    // MainMenu is already on show, so going there starts no switch.
    app().gotoMainMenu();
    EXPECT_FALSE(app().getLayoutSwitcher().isBusy());
}

TEST_F(ApplicationScreensTest, WillChangeTracesRegistersThenTells)
{
    WillChangeProbe probe;
    app().changeLayout("MainMenu", "");
    step();
    // A screen without a file: entered, still the current handler.
    app().changeLayout("Empty", "");
    step();
    // The second entry is "none" because Empty has replaced MainMenu as the handler. Had MainMenu
    // still been registered, it would have answered and the entry would read "current".
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"MainMenu:current", "Empty:none"}));
    std::vector<std::string> lines = traceLines();
    // Exactly one line for each screen change since SetUp() opened the trace.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "layout MainMenu");
    EXPECT_EQ(lines[1], "layout Empty");

    // The current screen deleted by a purge: "cur_layout" is nobody's any more.
    app().changeLayout("Options", "");
    step();
    // Shows that Options does answer, so the false after the purge really comes from the purge.
    EXPECT_TRUE(CommandDispatcher::instance().dispatch(Command("who", {}, Layout::kHandlerName)));
    // With null no screen is spared, not even the current one. The update that follows lets the
    // retired screens be deleted, and a time of zero is enough for that.
    app().getLayoutManager()->purgeAllExcept(nullptr);
    app().update(JTime());
    EXPECT_EQ(app().getLayoutManager()->getRetiredCount(), 0u);
    EXPECT_FALSE(CommandDispatcher::instance().dispatch(Command("who", {}, Layout::kHandlerName)));
}

TEST_F(ApplicationScreensTest, PendingLayoutFileIsAppliedOnce)
{
    app().setPendingLayoutFile("Options", "o2.xml");
    // A name that is not in the list must not disturb the file set for Options.
    app().setPendingLayoutFile("Nope", "x.xml");
    app().changeLayout("Options", "");
    step();
    Layout* options = app().getCurrentLayout();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->getXmlFile(), "o2.xml");
    // This widget exists only in o2.xml, so the pending file was really loaded and not just noted
    // as a name.
    EXPECT_NE(options->findChild("other", false), nullptr);
    // The second fetch leaves the file alone.
    options->setXmlFile("o.xml");
    app().changeLayout("MainMenu", "");
    step();
    app().changeLayout("Options", "");
    step();
    EXPECT_EQ(app().getCurrentLayout()->getXmlFile(), "o.xml");
}

TEST_F(ApplicationScreensTest, TouchesReachTheScreenWhenNothingIsInTheWay)
{
    app().changeLayout("MainMenu", "");
    step();
    Layout* menu = app().getCurrentLayout();
    ASSERT_NE(menu, nullptr);
    auto* button = new ProbeWidget("button", &log);
    button->setFrame(ofRectangle(0, 0, 100, 100));
    button->takesTouches = true;
    // The parent takes over deletion, so the test never deletes the button. The same holds for the
    // other widgets made with new in this file.
    button->setOwnedByParent(true);
    menu->addChild(button, 0, true);

    // The point (10, 10) lies inside the button's frame, which runs from 0 to 100 both ways.
    EXPECT_TRUE(app().touchDown(ofPoint(10, 10)));
    app().touchUp(ofPoint(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:up"}));
    log.clear();
    // During a switch nothing reaches the screen.
    app().changeLayout("Options", "crossfade");
    // A single step of 20 ms leaves the crossfade unfinished, so the touch below falls in the
    // middle of the switch.
    step();
    // Cleared again because the start of the switch may have written to the log itself.
    log.clear();
    EXPECT_FALSE(app().touchDown(ofPoint(10, 10)));
    EXPECT_EQ(log, std::vector<std::string>{});
}

TEST_F(ApplicationScreensTest, TapByCodeOnTheCurrentScreenTravelsAsARealTap)
{
    // Window and design size are equal, so scaling does not shift the tap.
    ScreenScaler::instance().setWindowSize(1024, 768);
    app().changeLayout("MainMenu", "");
    step();
    Layout* menu = app().getCurrentLayout();
    ASSERT_NE(menu, nullptr);
    auto* holder = new Widget("holder");
    // The holder is offset so that the button's place on screen differs from its own frame: 200 +
    // 50 and 100 + 50 put its corner at (250, 150). A tap sent at the frame's own coordinates
    // would miss it.
    holder->setFrame(ofRectangle(200, 100, 300, 300));
    holder->setOwnedByParent(true);
    menu->addChild(holder, 0, true);
    auto* button = new ProbeWidget("button", &log);
    button->setFrame(ofRectangle(50, 50, 100, 100));
    button->takesTouches = true;
    button->setOwnedByParent(true);
    holder->addChild(button, 0, true);

    button->performTap();
    EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:up"}));
    log.clear();
    // A widget over it takes the tap, as it would a finger's.
    auto* cover = new ProbeWidget("cover", &log);
    cover->setFrame(ofRectangle(0, 0, 1024, 768));
    cover->takesTouches = true;
    cover->setOwnedByParent(true);
    // Spans the whole design area and is added with 500 where the holder has 0, which puts it over
    // the button.
    menu->addChild(cover, 500, true);
    button->performTap();
    EXPECT_EQ(log, (std::vector<std::string>{"cover:down", "cover:up"}));
    log.clear();

    // Off the current screen the tap goes to the widget itself.
    ProbeWidget loose("loose", &log);
    // This widget has no parent. Its frame lies within the area of the cover, yet only "loose"
    // appears in the log, so the tap did not pass through the screen.
    loose.setFrame(ofRectangle(700, 500, 40, 40));
    loose.takesTouches = true;
    loose.performTap();
    EXPECT_EQ(log, (std::vector<std::string>{"loose:down", "loose:up"}));
    log.clear();
}
