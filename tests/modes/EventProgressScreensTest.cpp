// The event progress screens read the current package at each appearance and
// switch, move or animate named widgets of their layout.
#include "application/Application.h"
#include "core/Device.h"
#include "model/Game.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "modes/Layout20thProgress.h"
#include "modes/LayoutOrinVsVaskProgress.h"
#include "modes/LayoutPrincessProgress.h"
#include "modes/LayoutQADProgress.h"
#include "modes/LayoutSantaProgress.h"
#include "modes/LayoutSurvivorProgress.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The clock stands still at this value, so an element's ready time is either reached for the whole
// test or not at all.
constexpr int64_t kNow = 1700000000;

// One plain package "ev": start S1, S2; E00-E09 (E00, E01 in "1900s", E02,
// E03 in "1910s", the rest in "1950s"); the Santa presents; "Death" and
// "Torture" remembered. The episode's total is given.
class ProgressWorld : public ::testing::Test {
protected:
    // Also called by hand, after `TearDown()`, in tests that need a fresh world for each case.
    void SetUp() override
    {
        device_ = new NullDevice;
        Device::setInstance(device_);
        GameClock::fix(kNow);
    }

    // The global pointer is cleared before the application dies, so nothing can reach it half
    // destroyed. Clock and device are released last, while no application is left that might use
    // them.
    void TearDown() override
    {
        Application::setInstance(nullptr);
        application_.reset();
        GameClock::release();
        Device::setInstance(nullptr);
    }

    // `onlyStart`: the package holds nothing but its start elements;
    // `makeCurrent` false leaves the flow without a current package.
    Game* start(int specTotal, bool onlyStart = false, bool makeCurrent = true)
    {
        // Writes the package's files, then lets a new `Application` load them. The returned game
        // is reached through `application_`, so it must not be used after `TearDown()` or another
        // `start()`.
        std::string elements = "<Elements><Element group=\"start\">S1</Element><Element group=\"start\">S2</Element>";
        for (int i = 0; i < (onlyStart ? 0 : 10); ++i) {
            const char* group = i < 2 ? "1900s" : i < 4 ? "1910s" : "1950s";
            elements += std::string("<Element group=\"") + group + "\">E0" + std::to_string(i) + "</Element>";
        }
        const std::vector<std::string> presents = {"Brains present", "Rum present",     "Absinthe present",
                                                   "Beer present",   "Tequila present", "Vodka present"};
        for (const std::string& present : onlyStart ? std::vector<std::string>() : presents)
            elements += std::string("<Element group=\"presents\">") + present + "</Element>";
        if (!onlyStart) {
            elements += "<Element group=\"endings\" remember=\"yes\">Death</Element>";
            elements += "<Element group=\"endings\" remember=\"yes\">Torture</Element>";
        }
        elements += "</Elements>";
        data_.write("data/elements/ev.xml", elements);
        // The one reaction yields S1, a start element, so it brings nothing new into the package.
        data_.write("data/reactions/ev.xml", "<Reactions><Reaction e0=\"S1\" e1=\"S2\" r0=\"S1\"/></Reactions>");
        // `spec_total` is the number that progress is measured against: `start(12)` reports 0 of
        // 12 although the package holds ten numbered elements, six presents and two endings. The
        // start elements do not count as found.
        data_.write("data/episodes/ev.xml",
                    "<Episode spec_total=\"" + std::to_string(specTotal) +
                        "\"><Elements>../elements/ev.xml</Elements><Reactions>../reactions/ev.xml</Reactions>"
                        "<Save>ev_save.xml</Save><Start><Element>S1</Element><Element>S2</Element></Start></Episode>");
        data_.write("data/zemble_orin.xml",
                    "<Game><Package name=\"ev\" file=\"episodes/ev.xml\" unlocked=\"1\"/></Game>");
        application_ = std::make_unique<Application>();
        application_->setDataRoot(data_.path());
        // Every start begins without a save.
        documents_ = std::make_unique<TempDir>();
        documents_->write("ev_save.xml", "<Save save_version=\"2\"/>");
        application_->setDocumentsRoot(documents_->path());
        application_->createConfig();
        Application::setInstance(application_.get());
        GameFlow& flow = *application_->getGameFlow();
        flow.load();
        // Without this call the package is loaded but `getCurrentGame()` returns null, which the
        // last test relies on.
        if (makeCurrent)
            flow.setCurrentGame("ev");
        return flow.getCurrentGame();
    }

    // Opens E00, E01, ... until `count` are open.
    static void openElements(Game& game, int count)
    {
        // The names have two digits, so `count` may be at most 10; an eleventh would be called
        // "E010". The ready time 0 lies before `kNow`, which makes the elements ready at once.
        for (int i = 0; i < count; ++i)
            game.openElement("E0" + std::to_string(i), 0, false);
    }

    NullDevice* device_ = nullptr;
    // The directories are declared before the application, so they are removed after it if the
    // fixture is destroyed with the application still alive.
    TempDir data_;
    std::unique_ptr<TempDir> documents_;
    std::unique_ptr<Application> application_;
};

// Hands the child over to the parent and returns it with its own type, so that callers can go on
// setting it up. The pointer stays valid as long as the parent keeps the child.
template <typename T>
T* add(Widget& parent, T* child)
{
    child->setOwnedByParent(true);
    parent.addChild(child, 0, true);
    return child;
}

// Lists the shown names in the order of `names`, separated by blanks. A widget counts as shown
// when it and its ancestors below `root` are visible, so a visible marker in a hidden row is left
// out. The visibility of `root` itself is not looked at, and a missing widget is treated like a
// hidden one.
std::string shownNames(Widget& root, const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names) {
        Widget* widget = root.findChild(name, true);
        bool shown = widget != nullptr;
        for (Widget* up = widget; shown && up != nullptr && up != &root; up = up->getParent())
            shown = up->isVisible();
        if (shown)
            out += (out.empty() ? "" : " ") + name;
    }
    return out;
}

// Both widgets start visible, so a screen that leaves them alone shows "objectives complete".
void addCompletion(Widget& screen)
{
    add(screen, new Widget("objectives"));
    add(screen, new Widget("complete"));
}

// ---- survivor

void buildSurvivor(LayoutSurvivorProgress& screen, int markers, bool withKilled = true)
{
    // The markers sit two levels below the screen, so hiding "progress" removes them all from
    // `shownNames()` whatever their own state.
    Widget* row = add(screen, new Widget("progress"));
    Widget* holder = add(*row, new Widget("markers"));
    // Pads the number to two digits: 9 gives "pos_09" and 10 gives "pos_10".
    for (int i = 0; i < markers; ++i)
        add(*holder, new Widget(i < 10 ? "pos_0" + std::to_string(i) : "pos_" + std::to_string(i)));
    add(screen, new Widget("complete_success"));
    if (withKilled)
        add(screen, new Widget("complete_killed"));
    add(screen, new Widget("complete_torture"));
    add(screen, new Widget("objectives"));
}

// Expected strings must list their names in this order.
const std::vector<std::string> kSurvivorNames = {"progress", "pos_00", "pos_01", "pos_02", "pos_03",
                                                 "pos_04", "complete_success", "complete_killed",
                                                 "complete_torture", "objectives"};

TEST_F(ProgressWorld, SurvivorShowsOneMarkerOrTheEndingOfTheLastRememberedElement)
{
    struct Case {
        int opened;
        bool completed;
        const char* remembered;
        const char* shown;
    };
    // With five markers and a total of 12, the expected index equals opened × 4 / 12 rounded down,
    // 4 being the last index: 3 opened give 1, and 11 give 3 (from 3.67). The completed flag ends
    // the run even with nothing opened, and then the remembered element picks the ending.
    const Case cases[] = {
        {3, false, "", "progress pos_01 objectives"},
        {0, false, "", "progress pos_00 objectives"},
        {11, false, "", "progress pos_03 objectives"},
        // Every element found without the completed flag: finished, still open.
        {12, false, "", "complete_success objectives"},
        {0, true, "Torture", "complete_torture"},
        {0, true, "Death", "complete_killed"},
        {0, true, "", "complete_success"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.opened) + " " + c.remembered);
        // Opened elements and the completed flag stay in the game, so each case gets a new world.
        // Tearing down first keeps the pairs balanced with the framework's own final `TearDown()`.
        TearDown();
        SetUp();
        Game& game = *start(12);
        ASSERT_EQ(game.getProgress(false, false), Game::Progress(0, 12));
        // There are ten numbered elements, so 11 and 12 are reached by opening presents, which
        // count towards the progress as well.
        if (c.opened > 10) {
            openElements(game, 10);
            game.openElement("Brains present", 0, false);
            if (c.opened > 11)
                game.openElement("Rum present", 0, false);
        } else {
            openElements(game, c.opened);
        }
        if (*c.remembered != '\0')
            game.openElement(c.remembered, 0, false);
        if (c.completed)
            game.setCompleted(true);
        LayoutSurvivorProgress screen;
        buildSurvivor(screen, 5);
        screen.willAppear();
        EXPECT_EQ(shownNames(screen, kSurvivorNames), c.shown);
        // The screen holds its markers just while the package is unfinished; once an ending is
        // shown the list is empty.
        EXPECT_EQ(screen.getMarkers().size(), c.opened < 12 && !c.completed ? 5u : 0u);
    }
}

// Three of 12 would normally leave "pos_01" alone. With "complete_killed" absent, all five markers
// and both remaining endings stay visible, although that ending is not the one due.
TEST_F(ProgressWorld, SurvivorWithoutAnEndingWidgetChangesNothing)
{
    Game& game = *start(12);
    openElements(game, 3);
    LayoutSurvivorProgress screen;
    buildSurvivor(screen, 5, false);
    screen.willAppear();
    EXPECT_EQ(shownNames(screen, kSurvivorNames), "progress pos_00 pos_01 pos_02 pos_03 pos_04 complete_success "
                                                  "complete_torture objectives");

}

// ---- crosses

TEST_F(ProgressWorld, CrossesSwitchOverFromTheFirstPairByProgress)
{
    struct Case {
        int opened;
        size_t crossed;
    };
    // The expected count equals 1 + opened × 3 / 10 rounded down: 0 gives 1, 5 gives 2 (from 1.5),
    // 9 gives 3 (from 2.7) and 10 gives 4. The first pair is therefore crossed before anything is
    // found, and the last one at full progress.
    for (const Case c : {Case{0, 1}, Case{5, 2}, Case{9, 3}, Case{10, 4}}) {
        SCOPED_TRACE(c.opened);
        TearDown();
        SetUp();
        Game& game = *start(10);
        openElements(game, c.opened);
        LayoutPrincessProgress screen;
        Widget* row = add(screen, new Widget("row"));
        for (int i = 0; i < 4; ++i) {
            add(*row, new Widget("cross_0" + std::to_string(i) + "_1"));
            add(*row, new Widget("cross_0" + std::to_string(i) + "_2"));
        }
        // A lone half does not make a fifth pair.
        add(*row, new Widget("cross_04_1"));
        addCompletion(screen);
        // The second appearance shows that the pairs are collected afresh; appending to the old
        // list would give eight.
        for (int round = 0; round < 2; ++round) {
            screen.willAppear();
            ASSERT_EQ(screen.getCrosses().size(), 4u);
            // In each pair the "_1" half is the open state and "_2" the crossed one, so exactly
            // one of them is visible.
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(screen.getCrosses()[i].first->isVisible(), i >= c.crossed) << i;
                EXPECT_EQ(screen.getCrosses()[i].second->isVisible(), i < c.crossed) << i;
            }
            // Even with 10 of 10 opened the objectives stay, because the completed flag was not
            // set.
            EXPECT_EQ(shownNames(screen, {"objectives", "complete"}), "objectives");
        }
    }
}

// ---- gauge

TEST_F(ProgressWorld, GaugeTurnsFromMinusToPlusTwentyTwoAndAHalfDegreesAndRocksOnlyMidway)
{
    struct Case {
        int total;
        int opened;
        bool completed;
        float degrees;
        bool rocks;
    };
    // The angle runs over 45 degrees from -22.5, which is the same as 337.5: half the progress
    // gives -22.5 + 22.5 = 0 and full progress gives 22.5. A completed package stands at the far
    // end even with 3 of 10 opened.
    const Case cases[] = {
        {10, 0, false, 337.5f, false},
        {10, 5, false, 0.0f, true},
        {10, 10, false, 22.5f, false},
        {10, 3, true, 22.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.opened) + "/" + std::to_string(c.total));
        TearDown();
        SetUp();
        Game& game = *start(c.total);
        openElements(game, c.opened);
        if (c.completed)
            game.setCompleted(true);
        LayoutOrinVsVaskProgress screen;
        JImage* arrow = add(screen, new JImage("arrow"));
        addCompletion(screen);
        // Two appearances in a row must leave one wobble, not two.
        screen.willAppear();
        screen.willAppear();
        // Adding 180 before the modulo moves the jump from 360 to 0 away from the angles tested.
        // Without it, 359.995 and 0 would look almost a full turn apart; with it they become
        // 179.995 and 180.
        EXPECT_NEAR(std::fmod(arrow->getRotation().getDegrees() + 180.0f, 360.0f), std::fmod(c.degrees + 180.0f, 360.0f),
                    0.01f);
        EXPECT_EQ(screen.getWobbles().size(), c.rocks ? 1u : 0u);
        screen.update(JTime::fromMilliseconds(100));
        // After 100 ms a rocking arrow must have left its resting angle by more than the
        // tolerance, and the others must still be there.
        EXPECT_EQ(std::fabs(std::fmod(arrow->getRotation().getDegrees() + 180.0f, 360.0f) -
                            std::fmod(c.degrees + 180.0f, 360.0f)) > 0.01f,
                  c.rocks);
        EXPECT_EQ(shownNames(screen, {"objectives", "complete"}), c.completed ? "complete" : "objectives");
    }
}

// A total of zero would make the share of found elements 0 / 0; the arrow is expected where 0 of
// 10 puts it, without rocking. The screen is also built without completion widgets here.
TEST_F(ProgressWorld, GaugeOfAPackageWithNothingToFindStandsAtNoProgress)
{
    Game& game = *start(0, true);
    ASSERT_EQ(game.getProgress(false, false), Game::Progress(0, 0));
    LayoutOrinVsVaskProgress screen;
    JImage* arrow = add(screen, new JImage("arrow"));
    screen.willAppear();
    screen.update(JTime::fromMilliseconds(100));
    EXPECT_NEAR(arrow->getRotation().getDegrees(), 337.5f, 0.01f);
    EXPECT_EQ(screen.getWobbles().size(), 0u);
}

// ---- figures

struct Figures {
    // Borrowed pointers: the screen owns the widgets, so a `Figures` must not be used after its
    // screen is gone.
    JImage* angel;
    JImage* demon;
    Label* step;
};

Figures buildFigures(LayoutQADProgress& screen, const std::string& step, const std::string& one,
                     const std::string& two)
{
    Figures figures{add(screen, new JImage("angel")), add(screen, new JImage("demon")), nullptr};
    // Both figures begin at y 500, away from the start point's 300, so the test can tell that y is
    // set anew while x is kept.
    figures.angel->setPosition(100.0f, 500.0f);
    figures.demon->setPosition(200.0f, 500.0f);
    add(screen, new Widget("start_point"))->setPosition(0.0f, 300.0f);
    figures.step = add(screen, new Label("count_text"));
    figures.step->setText(false, step);
    add(screen, new Label("number_1"))->setText(false, one);
    add(screen, new Label("number_2"))->setText(false, two);
    addCompletion(screen);
    return figures;
}

TEST_F(ProgressWorld, FiguresRiseByTheirCountsAndWobbleUnlessTheStepIsZero)
{
    struct Case {
        const char* step;
        const char* one;
        const char* two;
        float angelY;
        float demonY;
        size_t wobbles;
    };
    // The expected height is 300 - step × count, where the count is the number before the slash:
    // "3/10" with step 20 gives 300 - 60 = 240, and "7" gives 300 - 140 = 160. An empty text
    // counts as zero and leaves the figure at 300.
    const Case cases[] = {
        {"20", "3/10", "1/10", 240.0f, 280.0f, 2},
        {"20", "7", "", 160.0f, 300.0f, 2},
        // No step: the figures stand at the start point and do not wobble.
        {"0", "3/10", "1/10", 300.0f, 300.0f, 0},
    };
    Game& game = *start(10);
    (void)game;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " " + c.one);
        LayoutQADProgress screen;
        Figures figures = buildFigures(screen, c.step, c.one, c.two);
        // The second appearance must start again from the start point; rising from the current
        // position would take the first angel to 180 instead of 240.
        screen.willAppear();
        screen.willAppear();
        EXPECT_FLOAT_EQ(figures.angel->getPosition().x, 100.0f);
        EXPECT_FLOAT_EQ(figures.angel->getPosition().y, c.angelY);
        EXPECT_FLOAT_EQ(figures.demon->getPosition().y, c.demonY);
        EXPECT_EQ(screen.getWobbles().size(), c.wobbles);
        // Wobbling may move x as well, so after the update x just has to be finite, while y must
        // differ from its resting value exactly when there are wobbles.
        screen.update(JTime::fromMilliseconds(50));
        EXPECT_TRUE(std::isfinite(figures.angel->getPosition().x));
        EXPECT_EQ(figures.angel->getPosition().y != c.angelY, c.wobbles != 0);
        EXPECT_EQ(shownNames(screen, {"objectives", "complete"}), "objectives");
    }

    // Without the demon nothing is placed and the completion widgets stay.
    LayoutQADProgress lone;
    JImage* angel = add(lone, new JImage("angel"));
    angel->setPosition(10.0f, 20.0f);
    addCompletion(lone);
    lone.willAppear();
    EXPECT_FLOAT_EQ(angel->getPosition().y, 20.0f);
    EXPECT_EQ(shownNames(lone, {"objectives", "complete"}), "objectives complete");
}

// ---- presents

TEST_F(ProgressWorld, PresentsSwitchTheirObjectiveOnlyWhenEveryOneIsReady)
{
    Game& game = *start(10);
    game.openElement("Brains present", 0, false);
    for (const char* drink : {"Rum present", "Absinthe present", "Beer present", "Tequila present"})
        game.openElement(drink, 0, false);
    // The fifth drink is a ghost: opened, but not ready.
    game.openElement("Vodka present", kNow + 3600, false);
    LayoutSantaProgress screen;
    for (const char* prefix : {"zombie", "dragon", "robot"}) {
        add(screen, new Widget(std::string(prefix) + "_01"));
        add(screen, new Widget(std::string(prefix) + "_02"));
    }
    add(screen, new Widget("robot"));
    addCompletion(screen);
    const std::vector<std::string> names = {"zombie_01", "zombie_02", "dragon_01", "dragon_02", "robot_01",
                                            "robot_02", "robot", "objectives", "complete"};
    // "Brains present" is ready, so the zombie switches to "_02". The robot lacks one ready drink
    // and keeps "_01", and so does the dragon.
    screen.willAppear();
    EXPECT_EQ(shownNames(screen, names), "zombie_02 dragon_01 robot_01 robot objectives");

    game.setKidsSafe(true);
    screen.willAppear();
    // The trailing blank tells "robot" from "robot_01" and "robot_02"; it is present whenever
    // "robot" is shown, because "objectives" follows it in the list.
    EXPECT_EQ(shownNames(screen, names).find("robot "), std::string::npos);
    EXPECT_FALSE(screen.findChild("robot", true)->isVisible());
}

// ---- decades

TEST_F(ProgressWorld, DecadeButtonsAreCompleteWhenEveryElementOfTheirGroupIsOpened)
{
    Game& game = *start(10);
    openElements(game, 3);
    Layout20thProgress screen;
    Widget* row = add(screen, new Widget("progress"));
    std::vector<JButton*> buttons;
    // The digit in a button's name is the decade: "pos_00" stands for group "1900s", "pos_01" for
    // "1910s" and "pos_05" for "1950s".
    for (int i = 0; i < 10; ++i) {
        buttons.push_back(add(*row, new JButton("pos_0" + std::to_string(i))));
        // A state that no screen sets, so a button the screen skipped would show up as "stale"
        // instead of passing with an empty state.
        buttons.back()->setState("stale");
    }
    addCompletion(screen);
    screen.willAppear();
    // 1900s: E00, E01 opened; 1910s: E02 of E02, E03; 1950s: none of six;
    // the other decades have no elements.
    const char* expected[] = {"complete", "", "complete", "complete", "complete",
                              "", "complete", "complete", "complete", "complete"};
    // An empty state means the group is unfinished. A decade without elements has nothing left to
    // open and therefore counts as complete.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(buttons[i]->getState(), expected[i]) << i;
    EXPECT_EQ(shownNames(screen, {"objectives", "complete"}), "objectives");
}

// ---- every screen

TEST_F(ProgressWorld, WithoutACurrentPackageNoScreenChangesItsWidgets)
{
    start(10, false, false);
    ASSERT_EQ(application_->getGameFlow()->getCurrentGame(), nullptr);
    // Factories rather than objects, so that each screen is created and destroyed within its own
    // turn of the loop.
    const std::vector<std::function<Layout*()>> makers = {
        [] { return new LayoutSurvivorProgress; },  [] { return new LayoutSantaProgress; },
        [] { return new LayoutPrincessProgress; },  [] { return new LayoutQADProgress; },
        [] { return new Layout20thProgress; },      [] { return new LayoutOrinVsVaskProgress; },
    };
    for (const auto& make : makers) {
        std::unique_ptr<Layout> screen(make());
        // One set of widgets serves all six screens: each finds here some of the names it would
        // normally change, so an unwanted change shows in the checks below.
        Widget* row = add(*screen, new Widget("progress"));
        JButton* decade = add(*row, new JButton("pos_00"));
        decade->setState("stale");
        JImage* arrow = add(*screen, new JImage("arrow"));
        Widget* cross = add(*screen, new Widget("cross_00_1"));
        add(*screen, new Widget("cross_00_2"));
        add(*screen, new Widget("zombie_01"));
        addCompletion(*screen);
        screen->willAppear();
        // These are the values the widgets had before `willAppear()`: the state set above, no
        // rotation and full visibility.
        EXPECT_EQ(decade->getState(), "stale");
        EXPECT_FLOAT_EQ(arrow->getRotation().getDegrees(), 0.0f);
        EXPECT_TRUE(cross->isVisible());
        EXPECT_EQ(shownNames(*screen, {"objectives", "complete", "cross_00_2", "zombie_01", "progress"}),
                  "objectives complete cross_00_2 zombie_01 progress");
    }
}

} // namespace
