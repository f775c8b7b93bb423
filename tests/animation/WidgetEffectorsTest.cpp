/*
 * Runs widget effectors through their life with hand-fed time steps: finding the target, waiting
 * out the delay, changing the widget and leaving it in the expected end state. The first tests fix
 * how bind picks a target from an owner, a path and a default, which the popup test builds on
 * later. Many effectors are loaded from XML, so the reading of attributes is tested together with
 * the motion.
 */
#include "AnimationTestSupport.h"

#include "animation/EffectorClasses.h"
#include "animation/EffectorWidgetAlpha.h"
#include "animation/EffectorWidgetRotateSin.h"
#include "animation/EffectorWidgetScale.h"
#include "animation/EffectorWidgetScaleAmp.h"
#include "animation/EffectorWidgetSetVisible.h"
#include "core/Factory.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

Widget* child(Widget& parent, const char* name)
{
    auto* widget = new Widget(name);
    widget->setOwnedByParent(true);
    parent.addChild(widget, 0, false);
    return widget;
}

// An effector that counts the targets given through setTarget.
class TargetProbe : public EffectorWidget {
public:
    // Records the call and passes it on, so binding works as usual. A target that bind takes over
    // without going through setTarget does not appear in calls.
    void setTarget(Widget* widget) override
    {
        calls.push_back(widget);
        EffectorWidget::setTarget(widget);
    }
    std::vector<Widget*> calls;
};

// root - owner - a - deep
//      \ sibling
struct Tree {
    // The pointers refer to widgets owned inside root's tree. The fallback widget stands outside
    // it, so a path cannot lead there and getting it back from a path means that the path failed.
    Tree()
    {
        owner = child(root, "owner");
        a = child(*owner, "a");
        deep = child(*a, "deep");
        sibling = child(root, "sibling");
    }
    Widget root{"root"};
    Widget* owner;
    Widget* a;
    Widget* deep;
    Widget* sibling;
    Widget fallback{"fallback"};
};

} // namespace

TEST(EffectorWidget, BindResolvesPathsFromTheOwner)
{
    Tree tree;
    struct Case {
        const char* path;
        Widget* expected;
    } cases[] = {
        {"a", tree.a},
        {"*/deep", tree.deep},
        {"deep", &tree.fallback},
        {"../sibling", tree.sibling},
        {"root/sibling", tree.sibling},
        {"root/*/deep", tree.deep},
        {"a/missing", &tree.fallback},
        {" a / deep ", tree.deep},
        {"*", tree.owner},
    };
    for (const Case& c : cases) {
        TargetProbe effector;
        effector.setPath(c.path);
        EXPECT_EQ(effector.bind(tree.owner, &tree.fallback), c.expected) << c.path;
        EXPECT_EQ(effector.getTarget(), c.expected) << c.path;
        EXPECT_EQ(effector.calls.size(), 1u) << c.path;
    }
}

TEST(EffectorWidget, EmptyPathKeepsAnEarlierTargetAndAMissOneIsReplaced)
{
    Tree tree;
    TargetProbe keeps;
    keeps.setTarget(tree.sibling);
    EXPECT_EQ(keeps.bind(tree.owner, &tree.fallback), tree.sibling);

    // No target and no path: the default target, without setTarget.
    TargetProbe plain;
    EXPECT_EQ(plain.bind(tree.owner, &tree.fallback), &tree.fallback);
    EXPECT_TRUE(plain.calls.empty());

    TargetProbe replaced;
    replaced.setTarget(tree.sibling);
    replaced.setPath("nothing");
    EXPECT_EQ(replaced.bind(tree.owner, &tree.fallback), &tree.fallback);
    // The miss clears the old target through setTarget(nullptr) before the default takes over, so
    // a wrong path does not go on driving the earlier widget.
    EXPECT_EQ(replaced.calls, (std::vector<Widget*>{tree.sibling, nullptr}));

    // A target destroyed after binding reads as none.
    TargetProbe gone;
    gone.setTarget(tree.a);
    // Removing the child destroys it, because it is owned by its parent; tree.a and tree.deep must
    // not be used after this.
    tree.owner->removeChild(tree.a);
    EXPECT_EQ(gone.getTarget(), nullptr);
}

TEST(EffectorWidgetSetVisible, ShowsOrHidesAfterItsDelay)
{
    // The flag is read as a number, so "true" counts as 0 and hides, while a missing attribute
    // shows. The duration of 5 plays no part: the effector ends when the delay of 1 s is over.
    struct Case {
        const char* xml;
        bool startVisible;
        bool visibleAfter;
    } cases[] = {
        {R"(<EfxVisible visible="0" delay="1"/>)", true, false},
        {R"(<EfxVisible visible="true" delay="1"/>)", true, false},
        {R"(<EfxVisible delay="1" duration="5"/>)", false, true},
    };
    for (const Case& c : cases) {
        Widget widget;
        widget.setVisible(c.startVisible);
        std::unique_ptr<EffectorWidget> effector(loadEffector(c.xml));
        ASSERT_NE(effector, nullptr);
        ASSERT_NE(dynamic_cast<EffectorWidgetSetVisible*>(effector.get()), nullptr);
        CountingDelegate delegate;
        effector->setDelegate(&delegate);
        effector->setTarget(&widget);
        effector->update(secs(0.5));
        EXPECT_EQ(widget.isVisible(), c.startVisible) << c.xml;
        effector->update(secs(0.5));
        EXPECT_EQ(widget.isVisible(), c.visibleAfter) << c.xml;
        EXPECT_TRUE(effector->isFinished()) << c.xml;
        EXPECT_EQ(delegate.finished.size(), 1u) << c.xml;
        effector->reverse();
    }
    // Made by tag it shows; without a target it only finishes.
    EffectorWidgetSetVisible lone(false);
    lone.update(JTime::zero);
    EXPECT_TRUE(lone.isFinished());
}

TEST(EffectorWidgetAlpha, FadesClampsAndEndsOnTo)
{
    struct Step {
        double at;
        int alphaByte;
    };
    struct Case {
        const char* xml;
        std::vector<Step> steps;
    } cases[] = {
        {R"(<EfxAlpha from="0" to="1" duration="2"/>)", {{1.0, 127}, {2.0, 255}}},
        {R"(<EfxAlpha from="1.5" to="0" duration="2"/>)", {{0.5, 255}, {1.0, 191}, {2.0, 0}}},
        {R"(<EfxAlpha duration="2"/>)", {{0.5, 255}, {1.0, 255}, {2.0, 255}}},
    };
    for (const Case& c : cases) {
        Widget widget;
        // A start value that differs from the expected results shows that the widget's own alpha
        // is not used when from is missing.
        widget.setAlpha(0.25f);
        std::unique_ptr<EffectorWidget> effector(loadEffector(c.xml));
        effector->setTarget(&widget);
        double now = 0.0;
        for (const Step& step : c.steps) {
            effector->update(secs(step.at - now));
            now = step.at;
            // Alpha sits in the top byte and is cut, not rounded: 0.5 gives 127. The value is
            // clamped after the interpolation: from 1.5 to 0, a quarter of the way is 1.125 and
            // shows as 255, half way is 0.75 and shows as 191.
            EXPECT_EQ(static_cast<int>(widget.getColor() >> 24), step.alphaByte) << c.xml << " at " << step.at;
        }
        EXPECT_TRUE(effector->isFinished()) << c.xml;
    }
}

TEST(EffectorWidgetAlphaAmp, DipsByTheAmplitudeAndComesBack)
{
    Widget widget;
    std::unique_ptr<EffectorWidget> effector(loadEffector(R"(<EfxAlphaAmp amp="0.6" duration="1"/>)"));
    effector->setTarget(&widget);
    effector->update(secs(0.5));
    // Half way the dip is at its deepest, 1 - 0.6 = 0.4. The tolerance is one step of an alpha
    // stored in a byte.
    EXPECT_NEAR(widget.getAlpha(), 0.4f, 1.0f / 255);
    effector->update(secs(0.5));
    EXPECT_EQ(widget.getAlpha(), 1.0f);
    EXPECT_TRUE(effector->isFinished());
}

TEST(EffectorWidgetScale, ScalesTheFrameAboutItsCentreAndKeepsTheBase)
{
    Widget widget;
    widget.setFrame(ofRectangle(10, 10, 100, 50));
    std::unique_ptr<EffectorWidget> effector(loadEffector(R"(<EfxScale from="0" to="1" duration="1"/>)"));
    effector->setTarget(&widget);
    effector->update(secs(0.5));
    // Half size is 50 by 25 about the centre (60, 35), which puts the corner at (35, 22.5).
    EXPECT_EQ(widget.getFrame(), ofRectangle(35, 22.5f, 50, 25));
    effector->update(secs(0.5));
    EXPECT_EQ(widget.getFrame(), ofRectangle(10, 10, 100, 50));
    EXPECT_TRUE(effector->isFinished());

    // Reversed and restarted, it runs from the frame of its first run.
    widget.setFrame(ofRectangle(0, 0, 10, 10));
    effector->reverse();
    effector->reset();
    effector->update(secs(0.5));
    EXPECT_EQ(widget.getFrame(), ofRectangle(35, 22.5f, 50, 25));

    // Made in code it lasts 0.25 s.
    EXPECT_EQ(EffectorWidgetScale().getDuration(), secs(0.25));
}

TEST(EffectorWidgetScaleAmp, ShrinksTheTransformScaleAndEndsAtOne)
{
    for (float amp : {0.2f, -0.2f}) {
        Widget widget;
        std::unique_ptr<EffectorWidget> effector(
            loadEffector(amp > 0 ? R"(<EfxScaleAmp amp="0.2" duration="1"/>)" : R"(<EfxScaleAmp amp="-0.2" duration="1"/>)"));
        effector->setTarget(&widget);
        effector->update(secs(0.5));
        // Half way the scale is 1 - amp. A negative amplitude would give 1.2 but is expected to
        // stay at 1.
        EXPECT_NEAR(widget.getScaleX(), amp > 0 ? 0.8f : 1.0f, 1e-6f) << amp;
        effector->update(secs(0.5));
        EXPECT_EQ(widget.getScaleX(), 1.0f) << amp;
        EXPECT_TRUE(effector->isFinished());
    }
}

TEST(EffectorWidgetRotateSin, RocksForeverAndRunsWithoutTarget)
{
    Widget widget;
    std::unique_ptr<EffectorWidget> effector(loadEffector(R"(<EfxRotateSin speed="1" amp="10"/>)"));
    effector->setTarget(&widget);
    effector->update(secs(0.5));
    EXPECT_NEAR(widget.getRotation().getDegrees(), 10.0f, 1e-4f);
    effector->update(secs(1.0));
    // At 1.5 s the swing is at -10 degrees, which the rotation reports as 350.
    EXPECT_NEAR(widget.getRotation().getDegrees(), 350.0f, 1e-4f);
    effector->update(secs(100.0));
    EXPECT_FALSE(effector->isFinished());

    std::unique_ptr<EffectorWidget> lone(loadEffector(R"(<EfxRotateSin speed="1" amp="10"/>)"));
    lone->update(secs(0.5));
    EXPECT_EQ(lone->getLocalTime(), secs(0.5));
}

TEST(WidgetEffectorsFromBadXml, RunWithoutStoppingTheFrame)
{
    struct Case {
        const char* xml;
        // Negative or unreadable durations end in the first update; "nan" and "inf" leave the
        // effector running, as does a negative delay with a duration of 1.
        bool finishesInFirstUpdate;
    } cases[] = {
        {R"(<EfxMove to_x="abc" duration="-1" modifier="wobbly"/>)", true},
        {R"(<EfxAlpha from="x" to="" duration="-3"/>)", true},
        {R"(<EfxScale from="0" to="2" duration="nan"/>)", false},
        {R"(<EfxScaleAmp amp="0.5" duration="inf"/>)", false},
        {R"(<EfxAlphaAmp amp="1" delay="-0.5" duration="1"/>)", false},
        {R"(<EfxVisible visible="maybe" duration="-1"/>)", true},
        {R"(<move_left path="///" duration=","/>)", true},
        {R"(<EfxRotateSin speed="nan" amp="10" original="-720"/>)", false},
        {R"(<EfxMoveSin speed_x="-1" amp_x="1e30"/>)", false},
    };
    for (const Case& c : cases) {
        Widget owner;
        auto* target = new Widget("t");
        target->setOwnedByParent(true);
        owner.addChild(target, 0, false);
        target->setFrame(ofRectangle(10, 10, 20, 20));
        std::unique_ptr<EffectorWidget> effector(loadEffector(c.xml));
        ASSERT_NE(effector, nullptr) << c.xml;
        effector->bind(&owner, target);
        effector->update(secs(0.1));
        EXPECT_EQ(effector->isFinished(), c.finishesInFirstUpdate) << c.xml;
        for (int i = 0; i < 5; ++i)
            effector->update(secs(0.1));
    }
}

// "EfxPopup": a fade from 0 and a growth from half size side by side, with the
// popup's duration; its delay plays no part.
TEST(EffectorWidgetPopup, FadesInWhileGrowingAndIgnoresTheDelay)
{
    registerEffectorClasses();
    Tree tree;
    XmlFragment fragment(R"(<EfxPopup duration="0.3" delay="1" path="a"/>)");
    std::unique_ptr<EffectorWidget> popup(im::Factory::create<EffectorWidget>("EfxPopup"));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->load(fragment.element()));
    EXPECT_EQ(popup->bind(tree.owner, &tree.fallback), tree.a);
    // A zero-length update applies the start values, alpha 0 and scale 0.5. If the delay of 1 s
    // counted, the widget would still be untouched here.
    popup->update(JTime());
    EXPECT_EQ(tree.a->getColor() >> 24, 0u);
    EXPECT_FLOAT_EQ(tree.a->getScaleX(), 0.5f);
    popup->update(secs(0.1));
    popup->update(secs(0.1));
    EXPECT_FALSE(popup->isFinished());
    EXPECT_GT(tree.a->getColor() >> 24, 0u);
    popup->update(secs(0.1));
    // "0.3" is read in single precision, a hair above 0.3 s: the end values
    // are exact with the update that passes it.
    EXPECT_GE(tree.a->getColor() >> 24, 254u);
    EXPECT_NEAR(tree.a->getScaleX(), 1.0f, 1e-6f);
    popup->update(secs(0.1));
    EXPECT_EQ(tree.a->getColor() >> 24, 255u);
    EXPECT_FLOAT_EQ(tree.a->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(tree.a->getScale().y, 1.0f);
    EXPECT_TRUE(popup->isFinished());

    // Reversed it shrinks and fades out; a target deleted meanwhile is skipped
    // and the popup still ends.
    auto* doomed = new Widget("doomed");
    std::unique_ptr<EffectorWidget> out(im::Factory::create<EffectorWidget>("EfxPopup"));
    out->setDuration(secs(0.2));
    out->setTarget(doomed);
    out->reverse();
    out->update(JTime());
    EXPECT_EQ(doomed->getColor() >> 24, 255u);
    out->update(secs(0.1));
    // Deleted between two updates and without telling the popup, which must notice by itself that
    // its target is gone.
    delete doomed;
    out->update(secs(0.1));
    EXPECT_TRUE(out->isFinished());

    // Bound to its default target without a path, the parts get no target and
    // end at once.
    std::unique_ptr<EffectorWidget> unbound(im::Factory::create<EffectorWidget>("EfxPopup"));
    unbound->setDuration(secs(0.3));
    unbound->bind(tree.owner, &tree.fallback);
    unbound->update(JTime());
    // A zero-length update ends it in spite of the 0.3 s set above, and the default widget keeps
    // its full alpha.
    EXPECT_TRUE(unbound->isFinished());
    EXPECT_EQ(tree.fallback.getColor() >> 24, 255u);
}
