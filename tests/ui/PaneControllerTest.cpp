// The pane controller: the first pane at the first appearance, switches by
// command and event with the switcher's transition and history, refusals
// during a switch, one update per frame for the shown pane, and a controller
// destroyed while shown.
#include "UiTestSupport.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Json.h"
#include "ui/PaneControllerWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const JTime kFrame = JTime::fromMilliseconds(16);

// Counts its updates.
class Ticker : public Widget {
public:
    void update(JTime elapsed) override
    {
        ++updates;
        Widget::update(elapsed);
    }
    int updates = 0;
};

class Listener : public EventListener, public PaneControllerWidgetDelegate {
public:
    Listener()
    {
        subscribe("event_widget_did_change");
        subscribe("event_open_hint_dialog");
    }
    bool onEvent(const Event& event) override
    {
        const char* text = event.data.text();
        heard.push_back(event.name + (text != nullptr ? std::string(" ") + text : std::string()));
        return false;
    }
    void paneWillChange(PaneControllerWidget*, const std::string& name) override
    {
        heard.push_back("will " + name + " frame " + std::to_string(frame));
    }
    std::vector<std::string> heard;
    int frame = 0;
};

struct PaneFixture {
    PaneFixture()
    {
        env.writeLayout("panes.xml",
                        "<Layout><PaneController name=\"pc\" handler=\"panes\" events=\"e_panes\" width=\"200\" "
                        "height=\"100\">"
                        "<Widget name=\"a\" width=\"200\" height=\"100\"/>"
                        "<Widget name=\"b\" width=\"200\" height=\"100\"><Properties><Property key=\"toggle\">1"
                        "</Property></Properties></Widget>"
                        "<Widget name=\"c\" width=\"200\" height=\"100\"/>"
                        "<Widget name=\"hint1\" width=\"200\" height=\"100\"/>"
                        "</PaneController></Layout>");
        root->loadXmlFile("panes.xml");
        pc = root->findChildAs<PaneControllerWidget>("pc", false);
        EXPECT_NE(pc, nullptr);
        ticker = new Ticker();
        ticker->setOwnedByParent(true);
        pc->findChild("a", false)->addChild(ticker, 0, false);
        pc->setDelegate(&listener);
        root->willAppear();
        root->didAppear();
        settle();
    }
    ~PaneFixture()
    {
        if (root) {
            root->willDisappear();
            root->didDisappear();
        }
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            ++listener.frame;
            root->update(kFrame);
        }
    }
    // Updates until the switch (if any) has ended.
    void settle()
    {
        for (int i = 0; i < 200 && pc->isBusy(); ++i)
            frames(1);
        frames(1);
    }
    bool change(const std::vector<std::string>& params)
    {
        return CommandDispatcher::instance().dispatch(Command("change", params, "panes"));
    }

    UiEnvironment env;
    Listener listener;
    std::unique_ptr<Widget> root = std::make_unique<Widget>();
    PaneControllerWidget* pc = nullptr;
    Ticker* ticker = nullptr;
};

} // namespace

TEST(PaneController, SwitchesByCommandWithHistoryAndToggle)
{
    PaneFixture f;
    EXPECT_EQ(f.pc->getCurrentPane(), "a");
    f.listener.heard.clear();

    // A crossfade of 0.5 s: the delegate in the first frame, one event at the end.
    EXPECT_TRUE(f.change({"b", "crossfade"}));
    int start = f.listener.frame;
    f.frames(1);
    EXPECT_EQ(f.listener.heard, std::vector<std::string>{"will b frame " + std::to_string(start + 1)});
    EXPECT_TRUE(f.pc->isBusy());
    // Refused during the switch: a touch and a request.
    EXPECT_FALSE(f.pc->touchDown(ofPoint(50, 50)));
    f.pc->showPane("c", "");
    f.frames(20);
    EXPECT_TRUE(f.pc->isBusy());
    f.settle();
    EXPECT_LE(f.listener.frame - start, 40);
    EXPECT_EQ(f.pc->getCurrentPane(), "b");
    EXPECT_EQ(f.listener.heard.back(), "event_widget_did_change b");
    EXPECT_EQ(f.listener.heard.size(), 2u);
    // Only the shown pane is a child; hidden panes are still found.
    EXPECT_EQ(f.pc->getChildren().size(), 1u);
    EXPECT_NE(f.pc->getPane("a"), nullptr);
    EXPECT_NE(f.pc->getPane("c"), nullptr);
    EXPECT_EQ(f.pc->getPane("nothing"), nullptr);

    f.change({"back"});
    f.settle();
    EXPECT_EQ(f.pc->getCurrentPane(), "a");
    // A second request for a toggling pane goes back.
    f.change({"b"});
    f.settle();
    f.change({"b"});
    f.settle();
    EXPECT_EQ(f.pc->getCurrentPane(), "a");
    // The shown pane without toggle: nothing.
    f.change({"a"});
    EXPECT_FALSE(f.pc->isBusy());
    EXPECT_FALSE(f.change({}));
    EXPECT_FALSE(CommandDispatcher::instance().dispatch(Command("other", {"b"}, "panes")));

    // "hints": queued (no such pane here), then the hint dialog event.
    f.listener.heard.clear();
    f.pc->showPane("hints", "");
    EXPECT_EQ(f.listener.heard, std::vector<std::string>{"event_open_hint_dialog"});
    f.settle();
    // "hint1" on "hint1": shown again at once.
    f.pc->showPane("hint1", "");
    f.settle();
    EXPECT_EQ(f.pc->getCurrentPane(), "hint1");
    f.pc->showPane("hint1", "");
    EXPECT_FALSE(f.pc->isBusy());
    EXPECT_EQ(f.pc->getCurrentPane(), "hint1");

    // Shown once more: a unknown name reaches the switcher and is dropped.
    f.pc->showPane("nothing", "");
    f.settle();
    EXPECT_EQ(f.pc->getCurrentPane(), "hint1");
}

TEST(PaneController, EventsOfJsonOrListSwitchAndThePaneIsUpdatedOncePerFrame)
{
    PaneFixture f;
    int before = f.ticker->updates;
    f.frames(30);
    EXPECT_EQ(f.ticker->updates - before, 30);

    {
        Json json(R"({"page":"c"})");
        Event event("e_panes", EventValue(), EventValue(&json));
        sendEvent(&event);
    }
    f.settle();
    EXPECT_EQ(f.pc->getCurrentPane(), "c");
    {
        std::vector<std::string> list{"a", "none"};
        Event event("e_panes", EventValue(), EventValue(list));
        sendEvent(&event);
    }
    f.settle();
    EXPECT_EQ(f.pc->getCurrentPane(), "a");
    {
        Event event("e_panes", EventValue(), EventValue(2));
        sendEvent(&event);
        f.settle();
        EXPECT_EQ(f.pc->getCurrentPane(), "a");
    }
}

TEST(PaneController, DestroyedWhileShownLeaksNothingAndLeavesTheHandler)
{
    for (bool midSwitch : {false, true}) {
        PaneFixture f;
        if (midSwitch) {
            f.change({"b", "crossfade"});
            f.frames(5);
            ASSERT_TRUE(f.pc->isBusy());
        }
        f.root.reset();
        EXPECT_FALSE(f.change({"a"})) << midSwitch;
    }
}
