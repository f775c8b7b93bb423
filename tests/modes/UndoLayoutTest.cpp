// The undo screen: the undone reaction's results spiral into the middle of the
// field, then the restored sources move apart into a row, then the message
// goes on to the result screen.
#include "PuzzleTestSupport.h"
#include "animation/EffectorWidgetSplineMove.h"
#include "core/CommandDispatcher.h"
#include "modes/UndoLayout.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using puzzletest::PuzzleWorld;

// Pictures of 80 × 100 without an element registry.
class SizedUndoLayout : public UndoLayout {
public:
    // The fixed size makes every expected position computable by hand. The name carries the index,
    // which is how the tests find a picture and its path again.
    Widget* createElementImage(Widget* field, int index, const std::string& name) override
    {
        auto* image = new Widget("ele_" + std::to_string(index));
        image->setFrame(ofRectangle(0.0f, 0.0f, 80.0f, 100.0f));
        image->setOwnedByParent(true);
        field->addChild(image, 200, true);
        names.push_back(name);
        return image;
    }

    // Collects the names of all stages in order and is not cleared when a new stage begins.
    std::vector<std::string> names;
};

class UndoLayoutTest : public PuzzleWorld {
protected:
    void SetUp() override
    {
        PuzzleWorld::SetUp();
        write({puzzletest::fixturePackage()});
        start();
        puzzle("puz_fix");
        field_ = new Widget("field");
        // The middle is at (200, 150). Positions refer to a picture's top left corner, so an 80 ×
        // 100 picture centred there stands at (160, 100).
        field_->setFrame(ofRectangle(0.0f, 0.0f, 400.0f, 300.0f));
        field_->setOwnedByParent(true);
        // The screen deletes the field, so field_ is only a borrowed pointer.
        screen_.addChild(field_, 0, true);
        CommandDispatcher::instance().registerHandler(Layout::kHandlerName, &screen_);
    }

    void post(const std::string& text) { application_->getMessageQueue().addMessage("REACTION_ELEMENTS", text); }

    void run(double milliseconds)
    {
        // Time passes in whole steps of 20 ms and is rounded up: run(30) would advance the screen
        // by 40 ms.
        for (double left = milliseconds; left > 0.0; left -= 20.0)
            screen_.update(JTime::fromMilliseconds(20.0));
    }

    // Searches the direct children only, and gives null when there is none of that name.
    Widget* child(const std::string& name) { return field_->findChild(name, false); }

    SizedUndoLayout screen_;
    Widget* field_ = nullptr;
};

// The sources "C", "D", "T" (a reaction of three results taken back), as the
// game writes them; "X" is no element of the package.
const char* const kThree = "{\"game\":\"puz_fix\",\"sources\":[\"C\",\"D\",\"T\"],"
                           "\"results\":[{\"name\":\"A\",\"new\":false},{\"name\":\"B\",\"new\":false},"
                           "{\"name\":\"A\",\"new\":false}],\"isUndo\":true}";

TEST_F(UndoLayoutTest, ThreeResultsSpiralInFromAnglesAThirdOfATurnApart)
{
    post(kThree);
    screen_.willAppear();
    EXPECT_EQ(screen_.getStage(), 1);
    EXPECT_EQ(screen_.names, (std::vector<std::string>{"C", "D", "T"}));
    std::vector<double> angles;
    for (int i = 0; i < 3; ++i) {
        const std::string index = std::to_string(i);
        Widget* image = child("ele_" + index);
        Widget* particle = child("par_" + index);
        ASSERT_NE(image, nullptr) << i;
        ASSERT_NE(particle, nullptr) << i;
        // Pictures and particles are created hidden; the first update further down makes them
        // visible.
        EXPECT_FALSE(image->isVisible());
        EXPECT_FALSE(particle->isVisible());
        auto* path = dynamic_cast<EffectorWidgetSplineMove*>(screen_.getEffectors().find("path_ele_" + index));
        auto* particlePath = dynamic_cast<EffectorWidgetSplineMove*>(screen_.getEffectors().find("path_par_" + index));
        ASSERT_NE(path, nullptr);
        ASSERT_NE(particlePath, nullptr);
        // The picture's spiral ends where its centre lies on the field's middle.
        ASSERT_EQ(path->points().size(), 33u);
        const ofPoint centre = path->points().back();
        EXPECT_FLOAT_EQ(centre.x, 160.0f);
        EXPECT_FLOAT_EQ(centre.y, 100.0f);
        EXPECT_FLOAT_EQ(particlePath->points().back().x, 200.0f);
        const ofPoint first = path->points().front();
        // Every spiral starts equally far from its end, so the pictures differ only in their
        // angle.
        EXPECT_NEAR(std::hypot(first.x - centre.x, first.y - centre.y), 248.0, 0.01);
        angles.push_back(std::atan2(first.y - centre.y, first.x - centre.x) * 180.0 / M_PI);
        const ofPoint particleFirst = particlePath->points().front();
        // The particle's path ends on the middle itself, without the half-picture offset, yet it
        // starts in the same direction as its picture.
        EXPECT_NEAR(std::atan2(particleFirst.y - 150.0f, particleFirst.x - 200.0f) * 180.0 / M_PI, angles.back(), 0.01);
    }
    // atan2 wraps at 180 degrees, so a plain difference may be negative. Adding 720 first fixes
    // that: from 170 to -70 is -240, then 480, and the remainder is 120.
    for (int i = 1; i < 3; ++i)
        EXPECT_NEAR(std::fmod(angles[i] - angles[0] + 720.0, 360.0), 120.0 * i, 0.01);

    run(20);
    EXPECT_TRUE(child("ele_0")->isVisible());
    EXPECT_TRUE(child("par_2")->isVisible());
    EXPECT_EQ(screen_.countImages(), 3);
}

TEST_F(UndoLayoutTest, TheRestoredSourcesEndInARowAndTheMessageGoesOnUnchanged)
{
    post(kThree);
    screen_.willAppear();
    // Stage 1 still runs at 2480 ms and is over at 2520 ms, so the change falls within the next
    // two steps.
    run(2480);
    EXPECT_EQ(screen_.getStage(), 1);
    run(40);
    ASSERT_EQ(screen_.getStage(), 2);
    // Stage 1's pictures are gone; three new ones stand in the middle.
    EXPECT_EQ(child("par_0"), nullptr);
    // The message's "sources" were drawn in stage 1 and its "results" follow in stage 2, with the
    // repeated A drawn twice.
    EXPECT_EQ(screen_.names, (std::vector<std::string>{"C", "D", "T", "A", "B", "A"}));
    EXPECT_EQ(screen_.countImages(), 3);
    run(1000);
    // Row of 3 × 80 with a gap only before the third: 248 wide about x 200.
    EXPECT_FLOAT_EQ(child("ele_0")->getPosition().x, 76.0f);
    // The row starts at 200 − 248 / 2 = 76, and the second picture follows directly at 76 + 80 =
    // 156.
    EXPECT_FLOAT_EQ(child("ele_1")->getPosition().x, 156.0f);
    EXPECT_FLOAT_EQ(child("ele_2")->getPosition().x, 240.0f);
    EXPECT_FLOAT_EQ(child("ele_2")->getPosition().y, 100.0f);
    // The text must come out exactly as posted, not rebuilt from its parsed parts.
    EXPECT_EQ(popMessage("REACTION_RESULT"), kThree);

    std::string dump;
    screen_.dumpState(dump);
    EXPECT_EQ(dump, "undo stage=2 images=3\n");
}

TEST_F(UndoLayoutTest, WithoutAMessageOrAKnownPackageTheStagesRunWithoutPictures)
{
    // Both cases use the same screen, so the second also shows that willAppear() leads back from
    // stage 2 to a full run.
    for (const std::string& message : {std::string(), std::string("{\"game\":\"nope\",\"sources\":[{\"name\":\"C\"}]}")}) {
        SCOPED_TRACE(message);
        if (!message.empty())
            post(message);
        screen_.willAppear();
        EXPECT_EQ(screen_.countImages(), 0);
        EXPECT_EQ(field_->getChildren().size(), 0u);
        run(2520);
        EXPECT_EQ(screen_.getStage(), 2);
        EXPECT_EQ(screen_.countImages(), 0);
        run(1000);
        // Without a message the popped text is empty, like the one expected; the message for an
        // unknown package is still passed on.
        EXPECT_EQ(popMessage("REACTION_RESULT"), message);
    }
}

TEST_F(UndoLayoutTest, AnUnknownSourceGetsNoPictureButKeepsItsAngle)
{
    // Here the sources are objects with a name, while kThree uses plain strings; the screen takes
    // both forms.
    post("{\"game\":\"puz_fix\",\"sources\":[{\"name\":\"X\"},{\"name\":\"C\"}],\"results\":[]}");
    screen_.willAppear();
    // The skipped source keeps index 0, so C is still "ele_1" and not moved up.
    EXPECT_EQ(child("ele_0"), nullptr);
    ASSERT_NE(child("ele_1"), nullptr);
    EXPECT_EQ(screen_.countImages(), 1);
    // Appearing again starts afresh.
    post(kThree);
    screen_.willAppear();
    EXPECT_EQ(screen_.countImages(), 3);
    // Three pictures and three particles. Anything left over from the first appearance would raise
    // the count.
    EXPECT_EQ(field_->getChildren().size(), 6u);
}

TEST_F(UndoLayoutTest, TheReactionPanelFadesInAndItsChildrenPulse)
{
    auto* reaction = new Widget("reaction");
    reaction->setOwnedByParent(true);
    // The panel is a child of the screen itself, not of the field, and must be there before
    // willAppear().
    screen_.addChild(reaction, 1, true);
    auto* part = new Widget("part");
    part->setOwnedByParent(true);
    reaction->addChild(part, 0, true);
    post(kThree);
    screen_.willAppear();
    run(20);
    EXPECT_LT(reaction->getAlpha(), 1.0f);
    EXPECT_LT(part->getScale().x, 1.0f);
    // 1000 ms in all: the fade has finished and the children are at the large end of the pulse.
    run(980);
    EXPECT_FLOAT_EQ(reaction->getAlpha(), 1.0f);
    EXPECT_NEAR(part->getScale().x, 1.25f, 0.01f);
    // Half way through the pulse: the far end.
    run(1000);
    // 2000 ms in all. The pulse swings between 1.25 and 1.15, and one way takes 1000 ms.
    EXPECT_NEAR(part->getScale().x, 1.15f, 0.02f);
}

} // namespace
