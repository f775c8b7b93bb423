// The reaction screen over the fixture game: results spreading into a row, the
// light counter's values and colours, the hidden counter of light type 3, the
// pentagram picture by light, and "initialize" without a hand-over.
#include "ScreensTestSupport.h"

#include "core/Config.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/MessageQueue.h"
#include "model/GameFlow.h"
#include "screens/ElementImage.h"
#include "screens/LayoutReaction.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "ui/ParticleWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Steps LayoutReaction and PowerCounter by hand against the application that ScreensEnvironment
// builds, so no real clock is involved. A screen test lays out named child widgets, queues a
// REACTION_ELEMENTS document and calls willAppear, which takes the document in and prepares the
// showing. Calls to update with 20 ms frames then carry the animation to isFinished, where a
// REACTION_RESULT message hands over to the next screen. didDisappear ends the showing and must
// clear what it made, since some tests show the same screen again.
const JTime kReactionFrame = JTime::fromMilliseconds(20);

// The parent takes ownership of the raw new, so the returned pointer is good only while the parent
// lives. The typed return lets tests keep a JImage or ParticleWidget without a cast.
template <class T>
T* addReactionChild(Widget& parent, T* child, const ofRectangle& frame)
{
    child->setOwnedByParent(true);
    child->setFrame(frame);
    parent.addChild(child, 0, true);
    return child;
}

// Subscribes on construction, so it has to exist before the counter starts or early announcements
// would be missed.
struct PowerEvents : EventListener {
    PowerEvents() { subscribe("pentagram_power_changed_d"); }
    bool onEvent(const Event& event) override
    {
        values.push_back(static_cast<int>(event.data.integer(-1)));
        return false;
    }
    std::vector<int> values;
};

// Particles that count how often they are shown (which restarts them).
struct ShowCountingParticles : ParticleWidget {
    // Counts calls with true even if the widget is already visible. A redundant setVisible(true)
    // in each frame would therefore show up in the count, though isVisible could not reveal it.
    explicit ShowCountingParticles(const std::string& name) : ParticleWidget(name) {}
    void setVisible(bool visible) override
    {
        if (visible)
            ++shows;
        ParticleWidget::setVisible(visible);
    }
    int shows = 0;
};

class ReactionScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The free-to-play edition, where the light is spent and counted.
        env.device().gameType = Device::GAME_TYPE_F2P;
        env.makeCurrentGame();
        config().setUInt("lightpower_inc_by_advanced_new", 1);
        config().setUInt("lightpower_inc_by_regular_new", 1);
        // The cap has to lie above the fixed light values the tests set, the highest being 40.
        config().setUInt("lightpower_max_power", 100);
    }
    Config& config() { return *env.application().getConfig(); }
    GameFlow& flow() { return *env.application().getGameFlow(); }
    MessageQueue& messages() { return env.application().getMessageQueue(); }

    ScreensEnvironment env;
};

TEST_F(ReactionScreenTest, ThreeResultsSpreadIntoARowAroundTheCentre)
{
    flow().setLightPower(flow().getMaxLightPower());
    LayoutReaction screen;
    addReactionChild(screen, new Widget("elements"), ofRectangle(0, 0, 300, 400));
    // An empty rectangle serves as a plain point: the row of results is measured from x = 150.
    addReactionChild(screen, new Widget("center"), ofRectangle(150, 200, 0, 0));
    messages().addMessage("REACTION_ELEMENTS",
                          "{\"game\":\"first\",\"elements\":[{\"name\":\"Fire\",\"rect\":\"0,0,80,100\"},"
                          "{\"name\":\"Water\",\"rect\":\"100,0,80,100\"}],\"results\":[{\"name\":\"Steam\","
                          "\"new\":true},{\"name\":\"Sea\",\"new\":true},{\"name\":\"Lava\",\"new\":false}],\"cost\":0}");
    screen.willAppear();
    ASSERT_EQ(screen.getResults().size(), 3u);
    // At most 200 frames, or 4 seconds, so a screen that never finishes fails the next expectation
    // instead of hanging.
    for (int i = 0; i < 200 && !screen.isFinished(); ++i)
        screen.update(kReactionFrame);
    EXPECT_TRUE(screen.isFinished());
    EXPECT_TRUE(messages().hasMessage("REACTION_RESULT"));
    std::vector<float> centres;
    for (Widget* child : screen.findChild("elements", false)->getChildren()) {
        // The three result pictures share the name "3", so a lookup by name could not tell them
        // apart. The children are walked in order instead.
        if (child->getName() == "3" && child->isVisible())
            centres.push_back(child->getFrame().x + child->getFrame().width / 2 - 150);
    }
    ASSERT_EQ(centres.size(), 3u);
    // The row runs from right to left in steps of 84: the centres lie at x = 234, 150 and 66,
    // which is 84, 0 and -84 from the centre widget.
    EXPECT_NEAR(centres[0], 84.0f, 0.01f);
    EXPECT_NEAR(centres[1], 0.0f, 0.01f);
    EXPECT_NEAR(centres[2], -84.0f, 0.01f);
    screen.didDisappear();
    EXPECT_TRUE(screen.findChild("elements", false)->getChildren().empty());
}

TEST_F(ReactionScreenTest, TheCounterCountsDownInTheLastThirdAndTurnsToTheAlarmColour)
{
    // The light is the value the count ends on, and it starts 3 higher: 10 runs 13, 12, 11, 10.
    // With light 4 the colour changes between 6 and 5, while the values from 10 up keep the base
    // colour.
    struct Case {
        uint64_t light;
        std::vector<std::string> texts;
        std::vector<uint32_t> colours;
    };
    const uint32_t base = 0xFF102030u;
    const uint32_t alarm = 0xFFFF0000u;
    for (const Case& c : {Case{10, {"13", "12", "11", "10"}, {base, base, base, base}},
                          Case{4, {"7", "6", "5", "4"}, {base, base, alarm, alarm}}}) {
        SCOPED_TRACE(c.light);
        flow().setLightPower(c.light);
        // Stops here if the light was clamped or refused, as the expected texts would then mean
        // nothing.
        ASSERT_EQ(flow().getLightPower(), c.light);
        Label label("power");
        // The label holds only the placeholder, so its text becomes the bare number.
        label.setText(false, "%s");
        label.setColor(base);
        PowerCounter counter;
        // Made anew for each case, so the count of four below covers one run only.
        PowerEvents events;
        std::vector<std::string> texts;
        std::vector<uint32_t> colours;
        counter.start(&label, 3, JTime::fromMilliseconds(3000));
        // Read before any update: start alone already shows the light plus 3.
        texts.push_back(label.getText());
        colours.push_back(label.getTextColor());
        // The counter gets the time elapsed since its start, not a frame step as the screens do.
        // The loop runs 200 ms past the end to show that the count stops at the light.
        for (int ms = 0; ms <= 3200; ms += 20) {
            counter.update(JTime::fromMilliseconds(ms));
            if (label.getText() != texts.back()) {
                // With 3000 ms in total the last third begins at 2000 ms, and the number may not
                // change earlier.
                EXPECT_GE(ms, 2000);
                texts.push_back(label.getText());
                colours.push_back(label.getTextColor());
            }
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(colours, c.colours);
        // Three steps down give four announcements, as many as there are texts.
        EXPECT_EQ(events.values.size(), 4u);
        EXPECT_TRUE(label.isVisible());
    }

    // Light type 3 hides the counter, which still counts and announces.
    config().setUInt("initgame_params_light_type", 3);
    Label hidden("power");
    hidden.setText(false, "%s");
    PowerCounter counter;
    PowerEvents events;
    counter.start(&hidden, 3, JTime::fromMilliseconds(3000));
    // One jump to the end gives a single event with the final value. That is 4, the light left by
    // the last case above; the numbers skipped on the way are not announced.
    counter.update(JTime::fromMilliseconds(3000));
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_EQ(events.values, std::vector<int>{4});
}

TEST_F(ReactionScreenTest, ThePentagramFollowsTheLightLevel)
{
    config().setUInt("initgame_params_light_type", 3);
    ASSERT_EQ(flow().getLightType(), 3u);
    // The pictures must exist in the fixture, or getImage would have nothing to return.
    for (const char* name : {"interface/pentagram_03_1.png", "interface/pentagram_03_2.png",
                             "interface/pentagram_03_3.png"})
        env.addPicture(name, 10, 10);
    LayoutReaction screen;
    JImage* pentagram = addReactionChild(screen, new JImage("reaction_pentagram"), ofRectangle(0, 0, 10, 10));
    // The light falls from 25 to 19 and then rises to 40, so the picture has to be chosen anew at
    // each showing and in both directions.
    for (auto [light, picture] : {std::pair{25u, "interface/pentagram_03_2.png"},
                                  std::pair{19u, "interface/pentagram_03_3.png"},
                                  std::pair{40u, "interface/pentagram_03_1.png"}}) {
        flow().setLightPower(light);
        messages().addMessage("REACTION_ELEMENTS", "{\"game\":\"first\",\"results\":[{\"name\":\"Steam\"}]}");
        screen.willAppear();
        EXPECT_EQ(pentagram->getImageName(), picture) << light;
        EXPECT_NE(pentagram->getImage(), nullptr);
        screen.didDisappear();
        // The image is dropped with the showing and loaded again by the next willAppear.
        EXPECT_EQ(pentagram->getImage(), nullptr);
    }
}

TEST_F(ReactionScreenTest, InitializeLeavesWithoutHandingOver)
{
    LayoutReaction screen;
    messages().addMessage("REACTION_ELEMENTS", "{\"game\":\"first\",\"results\":[{\"name\":\"Steam\"}]}");
    screen.willAppear();
    // No update has run, so only the command itself could have queued a result.
    EXPECT_FALSE(screen.handleCommand("initialize", {}));
    EXPECT_FALSE(messages().hasMessage("REACTION_RESULT"));
    screen.didDisappear();
}

TEST_F(ReactionScreenTest, TheBurstStandsBesideTheSourcesParticlesAndGoesBeforeTheHandOver)
{
    const char* document = "{\"game\":\"first\",\"elements\":[{\"name\":\"Fire\",\"rect\":\"0,0,80,100\"},"
                           "{\"name\":\"Water\",\"rect\":\"100,0,80,100\"}],\"results\":[{\"name\":\"Steam\"}]}";
    flow().setLightPower(flow().getMaxLightPower());
    {
        // Without the sources' particles no burst is made (and none is left behind).
        LayoutReaction screen;
        addReactionChild(screen, new Widget("elements"), ofRectangle(0, 0, 300, 400));
        messages().addMessage("REACTION_ELEMENTS", document);
        screen.willAppear();
        EXPECT_EQ(screen.getBurst(), nullptr);
        for (int i = 0; i < 60 && !screen.isFinished(); ++i)
            screen.update(kReactionFrame);
        EXPECT_TRUE(screen.isFinished());
        screen.didDisappear();
    }
    LayoutReaction screen;
    // Set before willAppear, because the burst is created there with this file.
    screen.set("particleSystemName", "particles/none.ps");
    addReactionChild(screen, new Widget("elements"), ofRectangle(0, 0, 300, 400));
    addReactionChild(screen, new Widget("center"), ofRectangle(150, 200, 0, 0));
    Widget* container = addReactionChild(screen, new Widget("particles"), ofRectangle(0, 0, 300, 400));
    auto* left = addReactionChild(*container, new ShowCountingParticles("ps_left_element"), ofRectangle());
    ParticleWidget* right = addReactionChild(*container, new ParticleWidget("ps_right_element"), ofRectangle());
    // The first showing runs to its end and the second is broken off, which also proves that a new
    // burst is made after the first was deleted.
    for (int showing = 0; showing < 2; ++showing) {
        messages().addMessage("REACTION_ELEMENTS", document);
        screen.willAppear();
        ParticleWidget* burst = screen.getBurst();
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->getParent(), container);
        EXPECT_EQ(burst->getFile(), "particles/none.ps");
        EXPECT_FALSE(burst->isVisible());
        EXPECT_EQ(burst->getPosition(), ofPoint(150, 200));
        // (Hidden at the end of the last showing, shown again by the first frame.)
        screen.update(kReactionFrame);
        // Reset after the first frame, which legitimately shows the particles again.
        left->shows = 0;
        for (int i = 0; i < 4; ++i)
            screen.update(kReactionFrame);
        // The sources' particles follow the centres of the flying pictures,
        // visible all along without being restarted.
        EXPECT_EQ(left->shows, 0);
        Widget* fire = screen.findChild("elements", false)->findChild("0", false);
        ASSERT_NE(fire, nullptr);
        // Position plus pivot gives the picture's centre in the parent's coordinates.
        EXPECT_FLOAT_EQ(left->getPosition().x, fire->getPosition().x + fire->getPivot().x);
        EXPECT_FLOAT_EQ(left->getPosition().y, fire->getPosition().y + fire->getPivot().y);
        EXPECT_TRUE(right->isVisible());
        if (showing == 1) {
            // Left mid-flight: the burst goes with the showing.
            screen.didDisappear();
            EXPECT_EQ(screen.getBurst(), nullptr);
            EXPECT_EQ(container->getChildren().size(), 2u);
            break;
        }
        // Five updates have run by now, one and then four, so frames * 20 is the time in
        // milliseconds.
        int frames = 5;
        // The burst is fetched again in each round because update deletes it; the pointer taken
        // earlier must not be used past that point.
        while (screen.getBurst() != nullptr && frames < 200) {
            EXPECT_FALSE(screen.isFinished());
            // From 51 frames on the burst must be visible. Nothing is claimed about the time
            // before.
            if (frames * 20 >= 1020)
                EXPECT_TRUE(screen.getBurst()->isVisible());
            screen.update(kReactionFrame);
            ++frames;
        }
        // Marked once the animations ended, deleted by its parent in the next
        // frame, which hands over.
        EXPECT_FALSE(left->isVisible());
        EXPECT_TRUE(screen.isFinished());
        // Only the two source particles remain in the container.
        EXPECT_EQ(container->getChildren().size(), 2u);
        screen.didDisappear();
    }
}

} // namespace
