// Scene nodes of the mini-games and their effectors.
#include "graphics/ScreenScaler.h"
#include "graphics/graphic/AlphaEffector.h"
#include "graphics/graphic/FullArc.h"
#include "graphics/graphic/Graphic.h"
#include "graphics/graphic/JellyEffector.h"
#include "graphics/graphic/MoveEffector.h"
#include "graphics/graphic/PressAgainstWallEffector.h"
#include "graphics/graphic/RenderedImage.h"
#include "graphics/graphic/StupidText.h"
#include "graphics/graphic/RotateEffector.h"
#include "graphics/graphic/ScaleEffector.h"
#include "graphics/graphic/ShakeEffector.h"
#include "graphics/graphic/SinDiminish.h"
#include "graphics/graphic/SinExpand.h"
#include "graphics/graphic/WrappedText.h"
#include "graphics/ofGraphics.h"
#include "support/DrawRecorder.h"
#include "support/FixedAdvanceFont.h"
#include "support/NullServiceHooks.h"
#include "support/SizedImage.h"
#include "ui/TextEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

// The scene node classes by their short names, kept to this file: the
// animation layer has an Effector of its own.
namespace scene_node_tests {
using namespace graphic;

namespace {

constexpr float kTwoPi = 6.2831855f;

// A bare node of a given size.
class Box : public Graphic {
public:
    Box(int w, int h) : w_(w), h_(h) {}
    int getWidth() const override { return w_; }
    int getHeight() const override { return h_; }

private:
    int w_;
    int h_;
};

// Notes its hooks.
class Probe : public Effector {
public:
    // The log is borrowed and has to outlive the probe; the tests declare it before the node for
    // that reason.
    Probe(float start, float end, bool loop, std::vector<std::string>* log) : Effector(start, end, loop), log_(log) {}
    void apply() override { log_->push_back("apply"); }
    void onStart() override { log_->push_back("start"); }
    void onEnd() override { log_->push_back("end"); }

private:
    std::vector<std::string>* log_;
};

class SceneNodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pixel scale and drawing state are global, so both are reset before and after a test to
        // keep the order of tests from mattering.
        ScreenScaler::instance().reset();
        ofResetDrawingState();
    }
    void TearDown() override
    {
        ScreenScaler::instance().reset();
        ofResetDrawingState();
    }
};

} // namespace

TEST_F(SceneNodes, RotationCornersAndContent)
{
    // Angles are stored within one turn, from 0 up to but not including two pi: -0.5 becomes about
    // 5.783 and 7 becomes about 0.717. Infinities and NaN have no place in a turn and are stored
    // as 0.
    struct Case {
        float in;
        float stored;
    } rotations[] = {
        {-0.5f, kTwoPi - 0.5f},
        {7.0f, 7.0f - kTwoPi},
        {0.0f, 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    Graphic node;
    for (const Case& c : rotations) {
        node.setRotation(c.in);
        EXPECT_EQ(node.getRotation(), c.stored) << c.in;
    }
    // Only the range is checked here, because floats near 1e30 lie much further apart than a full
    // turn, so no particular remainder is worth expecting.
    for (float huge : {1e30f, -1e30f, 1000.5f, -123456.0f, std::numeric_limits<float>::max()}) {
        node.setRotation(huge);
        EXPECT_GE(node.getRotation(), 0.0f) << huge;
        EXPECT_LT(node.getRotation(), kTwoPi) << huge;
    }

    Box box(40, 20);
    box.setPosition(ofPoint(100, 50));
    box.setScale(2);
    // Position is the centre and the corner follows from the scaled size: 40x20 at scale 2 covers
    // 80x40, so the corner is (100 - 40, 50 - 20). Setting the corner runs the same sum backwards.
    EXPECT_EQ(box.getCorner(), ofPoint(60, 30));
    box.setCorner(ofPoint(0, 0));
    EXPECT_EQ(box.getPosition(), ofPoint(40, 20));

    SizedImage picture(5, 4, "five.png");
    RenderedImage image(&picture);
    image.setPosition(ofPoint(10, 10));
    image.setColor(ofColor(255, 128, 0, 200));
    DrawRecorder recorder;
    image.draw();
    std::vector<DrawRecorder::Drawn> drawn = recorder.drawn();
    ASSERT_EQ(drawn.size(), 1u);
    // Half the size is taken in whole numbers, so a width of 5 starts at -2 and not at -2.5. The
    // position (10, 10) is absent because the rectangle is in the node's own coordinates.
    EXPECT_EQ(drawn[0].local, ofRectangle(-2, -2, 5, 4));
    EXPECT_NEAR(drawn[0].color[3], 200.0f / 255.0f, 1e-4);
    // A node without a picture has no size and its draw must leave no trace in the recorder.
    RenderedImage empty;
    EXPECT_EQ(empty.getWidth(), 0);
    recorder.clear();
    empty.draw();
    EXPECT_TRUE(recorder.drawn().empty());
}

TEST_F(SceneNodes, TextsMeasureAtTheirNextDraw)
{
    FixedAdvanceFont font;
    StupidText text(&font, "abcd");
    DrawRecorder recorder;
    text.draw();
    ASSERT_EQ(recorder.ofKind(DrawRecorder::Kind::String).size(), 1u);
    // The font advances 10 for each character, so "abcd" is 40 wide and starts at -20 to be
    // centred on the node.
    EXPECT_FLOAT_EQ(recorder.ofKind(DrawRecorder::Kind::String)[0].rect.x, -20.0f);
    text.setText("abcdefgh");
    // Setting the text leaves the old measure in place; code that needs the new width has to draw
    // first. Eight characters then give 80 and a start at -40.
    EXPECT_FLOAT_EQ(text.getMeasuredWidth(), 40.0f); // not before the draw
    recorder.clear();
    text.draw();
    EXPECT_FLOAT_EQ(text.getMeasuredWidth(), 80.0f);
    EXPECT_FLOAT_EQ(recorder.ofKind(DrawRecorder::Kind::String)[0].rect.x, -40.0f);

    // A text without a font is allowed: it measures 0 and draws no string.
    StupidText fontless(nullptr, "x");
    EXPECT_EQ(fontless.getWidth(), 0);
    recorder.clear();
    fontless.draw();
    EXPECT_TRUE(recorder.ofKind(DrawRecorder::Kind::String).empty());

    // The program lays wrapped text out as labels do.
    struct LabelLayout : NullServiceHooks {
        void drawWrappedText(ScalingFont& layoutFont, const ofRectangle& box, const std::string& words,
                             uint32_t colour, int lineHeight) const override
        {
            layoutTextRuns(layoutFont, nullptr, box, words, true, colour, lineHeight, 0x222);
        }
    } layout;
    WrappedText wrapped(&font, "one two three");
    // At 10 for each character the 13 characters need 130, so a box 60 wide forces a break. The
    // box is centred on the node and spans -30 to 30, the bounds that the start of each line is
    // held to.
    wrapped.setBoxSize(60, 60);
    recorder.clear();
    wrapped.draw();
    std::vector<DrawRecorder::Op> lines = recorder.ofKind(DrawRecorder::Kind::String);
    ASSERT_GE(lines.size(), 2u); // wrapped inside the box
    for (const DrawRecorder::Op& line : lines) {
        EXPECT_GE(line.rect.x, -30.0f) << line.text;
        EXPECT_LE(line.rect.x, 30.0f) << line.text;
    }
}

TEST_F(SceneNodes, EffectorWindows)
{
    std::vector<std::string> log;
    Graphic node;
    auto* skipped = new Probe(0.5f, 1.0f, false, &log);
    node.addEffector(skipped);
    EXPECT_TRUE(log.empty()); // nothing before its start
    // One step jumps over the whole window from 0.5 to 1. The effector still applies its last
    // state and ends, but its start hook is not called, so onEnd can't count on onStart having
    // run. The time stops at 1.0 although 2.0 was passed in.
    skipped->update(2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"apply", "end"}));
    EXPECT_FLOAT_EQ(skipped->time, 1.0f);
    EXPECT_TRUE(skipped->isFinished());
    // A step of zero is enough for the node to drop a finished effector. The pointer isn't used
    // after this, since the node no longer holds it.
    node.updateEffectors(0.0f);
    EXPECT_TRUE(node.getEffectors().empty());

    log.clear();
    auto* looping = new Probe(0.0f, 0.5f, true, &log);
    node.addEffector(looping);
    // Five steps of 0.3 make 1.5 seconds, three lengths of the 0.5 loop, so a wrongly reported end
    // would show in the log.
    for (int i = 0; i < 5; ++i)
        node.update(0.3f);
    EXPECT_FALSE(looping->isFinished());
    EXPECT_FALSE(node.effectorsFinished());
    EXPECT_EQ(log.front(), "start");
    EXPECT_EQ(std::count(log.begin(), log.end(), "end"), 0);

    // Completing passes over the looping and the stopped-clock effectors.
    auto* frozen = new Probe(0.0f, 1.0f, false, &log);
    // At speed 0 its clock stands still, so no amount of updating would bring it to its end.
    frozen->speed = 0.0f;
    node.addEffector(frozen);
    node.addEffector(new MoveEffector(0.0f, 0.3f, false, ofPoint(0, 0), ofPoint(30, 40)));
    node.addEffector(new AlphaEffector(0.1f, 0.2f, false, 255, 10));
    node.completeEffectors();
    // The two that can finish are taken to their final values and removed; the others stay, in the
    // order they were added.
    EXPECT_EQ(node.getEffectors(), (std::vector<Effector*>{looping, frozen}));
    EXPECT_EQ(node.getPosition(), ofPoint(30, 40));
    EXPECT_EQ(node.getColor().a, 10.0f);
}

TEST_F(SceneNodes, EffectorMotions)
{
    // Several calls below come while the previous effector is still unfinished, and what they
    // expect holds for the new effector alone.
    auto at = [](Graphic& node, Effector* effector, float time) {
        node.setEffector(effector);
        node.update(time);
    };
    Box node(40, 40);

    at(node, new MoveEffector(0, 1, false, ofPoint(0, 0), ofPoint(100, 0), new modifiers::FullArc()), 0.5f);
    EXPECT_NEAR(node.getPosition().x, 50.0f, 1e-4);
    // The total of 1.5 overshoots the end at 1. The node must land exactly on the target and drop
    // the effector, which is why this check has no tolerance while the one halfway has.
    node.update(1.0f);
    EXPECT_EQ(node.getPosition(), ofPoint(100, 0));
    EXPECT_TRUE(node.getEffectors().empty());

    at(node, new AlphaEffector(0, 0.07f, false, 0, 255), 0.035f);
    // Halfway from 0 to 255 is 127.5, and the alpha is cut to a whole number, not rounded up.
    EXPECT_EQ(node.getColor().a, 127.0f);

    auto* shake = new ShakeEffector(0, 1, false, 5.0f, 30.0f, 7.0f, 20.0f);
    at(node, shake, 0.5f);
    // Only some displacement is required in mid-shake; at the end it has to fade back to zero, or
    // the node would stay shifted.
    EXPECT_NE(node.getOffset(), ofPoint(0, 0));
    node.update(1.0f);
    EXPECT_NEAR(node.getOffset().x, 0.0f, 1e-5);
    EXPECT_NEAR(node.getOffset().y, 0.0f, 1e-5);

    // The step goes past the end, where the rotation rests midway between its limits: 0.2 + (1.0 -
    // 0.2) / 2 = 0.6.
    at(node, new ShakeEffector(0, 1, false, 0.2f, 1.0f, 0, 3), 1.5f);
    EXPECT_NEAR(node.getRotation(), 0.6f, 1e-4); // from + (to − from) / 2

    node.setPosition(ofPoint(0, 0));
    node.setScale(1);
    auto* jelly = new JellyEffector(0, 1, false, ofPoint(200, 100), 1, 20, 2, 2);
    at(node, jelly, 0.0f);
    EXPECT_EQ(node.getPosition(), ofPoint(200, 100));
    EXPECT_FLOAT_EQ(node.getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node.getScaleY(), 1.0f);
    // The edge is half the node's width to the right of its position: 200 + 40 / 2 = 220.
    EXPECT_EQ(jelly->edge, ofPoint(220, 100));

    node.setScale(1);
    node.setPosition(ofPoint(100, 100));
    at(node, new PressAgainstWallEffector(0, 1, false, ofPoint(100, 100), 2, 0, nullptr, 0.3f, 1.0f, 0.5f), 0.6f);
    EXPECT_FLOAT_EQ(node.getScaleX(), 0.85f);
    const ofPoint held = node.getPosition();
    // The right side lies at 100 + 40 / 2 = 120. Narrowing the node to 0.85 about its centre would
    // pull that side inwards, so the centre moves to 120 - 20 * 0.85 = 103.
    EXPECT_NEAR(held.x, 120 + (100 - 120) * 0.85f, 1e-4); // the right side stays on the wall
    // Times 0.6 and 0.9 both fall in the stretch where the squeeze is held, so neither scale nor
    // position may drift between them.
    node.update(0.3f);
    EXPECT_FLOAT_EQ(node.getScaleX(), 0.85f);
    EXPECT_EQ(node.getPosition(), held);

    node.setScale(1);
    // This effector and the next differ in their last number, 5 against 1: with 5 both scales stay
    // at 1 even halfway, with 1 the vertical scale reaches 3 at the end.
    at(node, new ScaleEffector(0, 1, false, 1, 3, 0, 5), 0.5f);
    EXPECT_FLOAT_EQ(node.getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node.getScaleY(), 1.0f);
    at(node, new ScaleEffector(0, 1, false, 1, 3, 0, 1, new modifiers::SinExpand()), 1.0f);
    EXPECT_FLOAT_EQ(node.getScaleY(), 3.0f);

    EXPECT_EQ(modifiers::SinDiminish().apply(1.0f), 1.0f);
    EXPECT_EQ(modifiers::SinDiminish().apply(5.0f), 1.0f);
    // 0.78539819 is a quarter of pi, so halfway in time gives about 0.293: the motion starts
    // slowly and catches up later.
    EXPECT_NEAR(modifiers::SinExpand().apply(0.5f), 1.0f - std::cos(0.78539819f), 1e-6);

    // Clones carry their own modifier.
    RotateEffector rotate(0, 1, false, 0, 1, 0, new modifiers::FullArc());
    std::unique_ptr<RotateEffector> copy(rotate.clone());
    EXPECT_NE(copy->modifier.get(), rotate.modifier.get());
    // The check above would also pass for a clone that lost its modifier, so a null has to be
    // ruled out separately.
    EXPECT_NE(copy->modifier, nullptr);
}

} // namespace scene_node_tests
