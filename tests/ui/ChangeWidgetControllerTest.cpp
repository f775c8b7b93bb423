#include "ScreenTestSupport.h"
#include "UiTestSupport.h"
#include "core/MessageQueue.h"
#include "ui/ChangeWidgetController.h"
#include "ui/LayoutManager.h"
#include "ui/TransitionClasses.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

namespace {

const JTime kStep = JTime::fromMilliseconds(20.0);

// A switcher over probe screens "A", "B", "C", "I" (intermediate), "Shop" and
// "P" (preloads "Shop,A"), each in its own layout file, with 20 ms steps and
// a clock that advances 3 ms every time it is read.
class SwitcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTransitionClasses();
        ProbeLayout::registerClass();
        ProbeLayout::log = &log;
        for (const char* name : {"A", "B", "C", "Shop"})
            addScreen(name, "<Layout/>");
        addScreen("I", "<Layout intermediate=\"1\"/>");
        addScreen("P", "<Layout preload=\"Shop,A\"/>");
        // Four widgets to preload one by one.
        addScreen("Shop", "<Layout><Widget><Widget/></Widget><Widget/></Layout>");
        switcher.setDelegate(&screens);
        switcher.setClock([this] { return clock += 3; });
    }
    void TearDown() override { ProbeLayout::log = nullptr; }

    void addScreen(const std::string& name, const std::string& xml)
    {
        env.writeLayout("s/" + name + ".xml", xml);
        screens.manager.registerLayout(name, "s/" + name + ".xml", "ProbeLayout");
    }
    void step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            switcher.update(kStep);
    }
    // Switches to the screen at once (one update) and forgets the log.
    void show(const std::string& name)
    {
        switcher.changeWidget(name, "");
        step();
        log.clear();
    }
    Widget* screen(const std::string& name) { return screens.manager.findLayout(name); }
    std::vector<std::string> history() const
    {
        const auto& h = switcher.getBackHistory();
        return std::vector<std::string>(h.begin(), h.end());
    }

    UiEnvironment env;
    std::vector<std::string> log;
    RecordingScreens screens{log};
    ChangeEventLog events{log};
    ChangeWidgetController switcher;
    uint64_t clock = 0;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(SwitcherTest, SwitchOrderWithoutATransition)
{
    show("A");
    switcher.changeWidget("B", "");
    EXPECT_TRUE(switcher.isBusy());
    step();
    EXPECT_EQ(log, (Log{"A:willDisappear", "B:willAppear", "layoutWillChange:B", "B:didAppear", "A:didDisappear",
                        "releaseLayout:A", "layoutDidChange:B", "event:B"}));
    EXPECT_EQ(switcher.getState(), 0);
    EXPECT_FALSE(switcher.isBusy());
    EXPECT_EQ(switcher.getCurrentName(), "B");

    // The current screen, an unknown one: nothing changes.
    log.clear();
    for (const char* name : {"B", "Nope"}) {
        switcher.changeWidget(name, "crossfade");
        EXPECT_FALSE(switcher.isBusy()) << name;
        step();
    }
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(history(), (Log{"A", "B"}));
}

TEST_F(SwitcherTest, SwitchOrderWithACrossFade)
{
    show("A");
    switcher.changeWidget("B", "crossfade");
    step();
    EXPECT_EQ(log, (Log{"A:willDisappear", "B:willAppear", "layoutWillChange:B"}));
    log.clear();
    for (int i = 1; i < 25; ++i) {
        step();
        EXPECT_EQ(switcher.getState(), 5) << i;
        EXPECT_TRUE(switcher.isBusy()) << i;
    }
    EXPECT_EQ(log, Log{});
    step();
    EXPECT_EQ(log, (Log{"B:didAppear", "A:didDisappear", "releaseLayout:A", "layoutDidChange:B", "event:B"}));
    EXPECT_EQ(alphaOf(screen("B")), 255u);
    EXPECT_FALSE(switcher.isBusy());
}

TEST_F(SwitcherTest, RequestsDuringATransitionRunAfterItInOrder)
{
    show("A");
    switcher.changeWidget("B", "crossfade");
    step(3);
    switcher.changeWidget("C", "crossfade2");
    switcher.changeWidget("A", "");
    int frames = 0;
    for (; switcher.getCurrentName() == "B" && frames < 100; ++frames)
        step();
    // B's half second (its 25 frames from the start) ran first.
    EXPECT_GE(frames + 3, 25);
    EXPECT_EQ(switcher.getCurrentName(), "C");
    // C's own transition: crossfade2 fades the old screen out.
    step(10);
    EXPECT_EQ(alphaOf(screen("B")), 153u);
    EXPECT_EQ(alphaOf(screen("C")), 102u);
    for (frames = 0; switcher.getCurrentName() == "C" && frames < 100; ++frames)
        step();
    EXPECT_EQ(switcher.getCurrentName(), "A");
    Log changes;
    for (const std::string& line : log)
        if (line.rfind("layoutWillChange:", 0) == 0 || line.rfind("event:", 0) == 0)
            changes.push_back(line);
    EXPECT_EQ(changes, (Log{"layoutWillChange:B", "event:B", "layoutWillChange:C", "event:C", "layoutWillChange:A",
                            "event:A"}));
    EXPECT_EQ(alphaOf(screen("A")), 255u);
    EXPECT_FALSE(switcher.isBusy());
}

TEST_F(SwitcherTest, IntermediateVisitsAreNotRecorded)
{
    show("A");
    show("I");
    EXPECT_EQ(history(), (Log{"A"}));
    switcher.goBack("");
    step();
    EXPECT_EQ(switcher.getCurrentName(), "A");
    EXPECT_EQ(history(), (Log{"A"}));

    // A message makes one visit intermediate and is consumed on leaving.
    MessageQueue& messages = env.application().getMessageQueue();
    messages.addMessage("intermediate_Shop", "1");
    show("Shop");
    EXPECT_EQ(history(), (Log{"A"}));
    EXPECT_TRUE(messages.hasMessage("intermediate_Shop"));
    show("B");
    EXPECT_FALSE(messages.hasMessage("intermediate_Shop"));
    EXPECT_EQ(history(), (Log{"A", "B"}));
    messages.addMessage("intermediate_Shop", "1");
    show("Shop");
    switcher.goBack("");
    step();
    EXPECT_EQ(switcher.getCurrentName(), "B");
    EXPECT_EQ(history(), (Log{"A", "B"}));
    EXPECT_FALSE(messages.hasMessage("intermediate_Shop"));
}

TEST_F(SwitcherTest, BackWithNowhereToGoRefreshesAndKeepsTheHistory)
{
    const Log refresh{"A:willDisappear", "A:didDisappear", "A:willAppear", "A:didAppear"};
    // An empty history.
    switcher.switchImmediately("A");
    log.clear();
    switcher.goBack("crossfade");
    step();
    EXPECT_EQ(log, refresh);
    EXPECT_EQ(history(), Log{});
    EXPECT_EQ(switcher.getState(), 0);

    // Only the current screen: it stays, and later back requests still work.
    switcher.reset();
    show("A");
    switcher.goBack("");
    step();
    EXPECT_EQ(log, refresh);
    EXPECT_EQ(history(), (Log{"A"}));
    EXPECT_FALSE(switcher.canGoBack());
    show("B");
    EXPECT_TRUE(switcher.canGoBack());
    switcher.goBack("");
    step();
    EXPECT_EQ(switcher.getCurrentName(), "A");
    EXPECT_EQ(history(), (Log{"A"}));
}

// A back request that leaves a screen lands on the screen before it, also
// when a screen reached from it is shown by the time the request's turn
// comes (one shown since, one intermediate, one whose switch was requested
// before the back); while it is shown, or when the history does not hold it,
// it is a plain back.
TEST_F(SwitcherTest, ABackFromAScreenLeavesTheScreensReachedFromIt)
{
    struct Case {
        const char* what;
        Log shown;
        // Requested right before the back, still waiting then.
        const char* pending;
        const char* leaving;
        const char* lands;
        Log history;
    };
    const Case cases[] = {
        {"from the screen itself", {"A", "B"}, "", "B", "A", {"A"}},
        {"over a screen reached from it", {"A", "B", "Shop"}, "", "B", "A", {"A"}},
        {"over two screens", {"A", "B", "C", "Shop"}, "", "B", "A", {"A"}},
        {"over an intermediate screen", {"A", "B", "I"}, "", "B", "A", {"A"}},
        {"with the switch away still waiting", {"A", "B"}, "Shop", "B", "A", {"A"}},
        {"from the last of two visits", {"A", "B", "C", "B", "Shop"}, "", "B", "C", {"A", "B", "C"}},
        {"from a screen not in the history", {"A", "B", "Shop"}, "", "C", "B", {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        switcher.reset();
        for (const std::string& name : c.shown)
            show(name);
        if (*c.pending != '\0')
            switcher.changeWidget(c.pending, "");
        switcher.goBackFrom(c.leaving, "");
        step(3);
        EXPECT_EQ(switcher.getCurrentName(), c.lands);
        EXPECT_EQ(history(), c.history);
        EXPECT_FALSE(switcher.isBusy());
    }
    // Back disabled: the request is dropped.
    switcher.setBackEnabled(false);
    switcher.goBackFrom("A", "");
    EXPECT_FALSE(switcher.isBusy());
}

TEST_F(SwitcherTest, HistoryOperations)
{
    show("A");
    show("B");
    show("C");
    EXPECT_EQ(history(), (Log{"A", "B", "C"}));
    switcher.popHistoryTo({"B", "Nope"});
    EXPECT_EQ(history(), (Log{"A", "B"}));
    switcher.popHistory();
    EXPECT_EQ(history(), (Log{"A"}));
    switcher.popHistoryTo({"Nope"});
    EXPECT_EQ(history(), Log{});
    switcher.popHistory();

    // Names none of which is in the history: the oldest entry.
    show("A");
    show("B");
    switcher.getBackHistory().push_back("Shop");
    switcher.backTo({"X", "Y"}, "");
    step();
    EXPECT_EQ(switcher.getCurrentName(), "A");
    EXPECT_EQ(history(), (Log{"A"}));
    show("B");
    show("C");
    switcher.backTo({"A", "B"}, "");
    step();
    EXPECT_EQ(switcher.getCurrentName(), "B");
    EXPECT_EQ(history(), (Log{"A", "B"}));

    // Back disabled: nothing is recorded and back requests are dropped.
    switcher.setBackEnabled(false);
    show("C");
    EXPECT_EQ(history(), (Log{"A", "B"}));
    EXPECT_FALSE(switcher.canGoBack());
    switcher.goBack("");
    EXPECT_FALSE(switcher.isBusy());
}

TEST_F(SwitcherTest, PreloadListsAndUses)
{
    show("A");
    switcher.changeWidget("P", "");
    step();
    // "Shop" is created at once; "A", just left, is not scheduled.
    EXPECT_EQ(screens.uses("Shop"), 1);
    EXPECT_EQ(screens.uses("A"), 0);
    EXPECT_EQ(switcher.getAcquired(), (std::set<std::string>{"P", "Shop"}));
    // One widget a frame on this clock; the first went with the switch's frame.
    EXPECT_EQ(switcher.getPreloadCount(), 2u);
    int frames = 0;
    while (switcher.getPreloadCount() != 0 && frames < 10) {
        step();
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(screens.manager.findLayout("Shop")->isXmlLoaded());

    // At most one use per name, given back on leaving.
    for (int i = 0; i < 3; ++i)
        switcher.schedulePreload("B");
    switcher.changeWidget("B", "");
    EXPECT_EQ(screens.uses("B"), 1);
    step();
    EXPECT_EQ(screens.uses("B"), 1);
    EXPECT_EQ(screens.uses("P"), 0);
    show("C");
    EXPECT_EQ(screens.uses("B"), 0);

    // An immediate switch gives back the old screen's use.
    switcher.switchImmediately("A");
    EXPECT_EQ(log, (Log{"C:willDisappear", "C:didDisappear", "releaseLayout:C", "A:willAppear", "A:didAppear"}));
    EXPECT_EQ(screens.uses("C"), 0);
    EXPECT_EQ(screens.uses("A"), 1);
    EXPECT_EQ(switcher.getCurrentName(), "A");
}

TEST_F(SwitcherTest, ResetAndFinishMidFade)
{
    show("A");
    switcher.changeWidget("B", "crossfade2");
    step(5);
    switcher.reset();
    EXPECT_EQ(alphaOf(screen("A")), 255u);
    EXPECT_EQ(alphaOf(screen("B")), 255u);
    EXPECT_EQ(screens.uses("A"), 1);
    EXPECT_EQ(screens.uses("B"), 1);
    EXPECT_FALSE(switcher.isBusy());
    EXPECT_EQ(switcher.getCurrentName(), "");
    EXPECT_EQ(history(), Log{});

    show("A");
    switcher.changeWidget("B", "crossfade");
    step(5);
    log.clear();
    switcher.finishTransition();
    EXPECT_EQ(alphaOf(screen("B")), 255u);
    EXPECT_EQ(log, Log{});
    switcher.update(JTime());
    EXPECT_EQ(log, (Log{"B:didAppear", "A:didDisappear", "releaseLayout:A", "layoutDidChange:B", "event:B"}));
    EXPECT_EQ(switcher.getState(), 0);
}

// A purge that takes screens still in use runs the disappear hooks they still
// owe, once, before deleting them; screens that already disappeared (the aspect
// change runs their hooks itself) are deleted silently.
TEST_F(SwitcherTest, PurgedScreensInUseRunTheirDisappearHooksOnce)
{
    auto count = [this](const std::string& entry) { return std::count(log.begin(), log.end(), entry); };
    show("A");
    switcher.changeWidget("B", "crossfade");
    step(3);
    ASSERT_EQ(count("A:willDisappear"), 1);
    log.clear();
    screens.manager.purgeAllExcept(nullptr);
    screens.manager.deleteRetired();
    EXPECT_EQ(count("A:willDisappear"), 0);
    EXPECT_EQ(count("A:didDisappear"), 1);
    EXPECT_EQ(count("B:willDisappear"), 1);
    EXPECT_EQ(count("B:didDisappear"), 1);
    step(30);
    EXPECT_EQ(count("A:didDisappear") + count("B:didDisappear"), 2);

    show("A");
    log.clear();
    Event aspect(kSystemAspectChangingEvent);
    screens.manager.onEvent(aspect);
    screens.manager.deleteRetired();
    EXPECT_EQ(log, (Log{"A:willDisappear", "A:didDisappear"}));
}

// Purges during a fade and with a preload pending: the dead screens are
// skipped, and the next visit builds a fresh one (AddressSanitizer watches).
TEST_F(SwitcherTest, PurgesDuringAFadeAndAPreload)
{
    show("A");
    switcher.changeWidget("B", "crossfade");
    step(3);
    switcher.schedulePreload("Shop");
    WeakRef<Widget> oldA(screen("A"));
    screens.manager.purgeAllExcept(screen("B"));
    screens.manager.deleteRetired();
    EXPECT_FALSE(oldA);
    step(30);
    EXPECT_EQ(switcher.getCurrentName(), "B");
    EXPECT_EQ(switcher.getPreloadCount(), 0u);
    EXPECT_EQ(alphaOf(screen("B")), 255u);
    switcher.changeWidget("A", "crossfade");
    step(30);
    ASSERT_NE(screen("A"), nullptr);
    EXPECT_EQ(switcher.getCurrentName(), "A");

    // The aspect change mid-fade: everything goes; registered again, the
    // screens are rebuilt.
    switcher.changeWidget("B", "crossfade2");
    step(3);
    Event aspect(kSystemAspectChangingEvent);
    screens.manager.onEvent(aspect);
    screens.manager.deleteRetired();
    step(30);
    EXPECT_EQ(switcher.getState(), 0);
    env.writeLayout("s/A-fresh.xml", "<Layout><Widget name=\"fresh\"/></Layout>");
    screens.manager.registerLayout("A", "s/A-fresh.xml", "ProbeLayout");
    switcher.changeWidget("A", "");
    step();
    ASSERT_NE(screen("A"), nullptr);
    EXPECT_NE(screen("A")->findChild("fresh", false), nullptr);
}
