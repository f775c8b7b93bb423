// The containers of action trees: loading by tag, binding, the three update
// rules, replay after a reset, jumping to the end and repeat_if.
#include "ActionTestSupport.h"

#include "animation/ActionAniImage.h"
#include "animation/ActionChain.h"
#include "animation/ActionColor.h"
#include "animation/ActionGroup.h"
#include "animation/ActionMarkedForDelete.h"
#include "animation/ActionMoveSpline.h"
#include "animation/ActionPlaySound.h"
#include "animation/ActionRepeat.h"
#include "animation/ActionRotate.h"
#include "animation/ActionRotateBy.h"
#include "animation/ActionScale.h"
#include "animation/ActionSendCmd.h"
#include "animation/ActionSendEvent.h"
#include "animation/ActionWait.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

Widget* addChild(Widget& parent, const char* name)
{
    auto* widget = new Widget(name);
    widget->setOwnedByParent(true);
    parent.addChild(widget, 0, false);
    return widget;
}

RecordingAction* recorder(const ActionGroup& group, size_t index)
{
    return dynamic_cast<RecordingAction*>(group.getChild(index));
}

} // namespace

TEST(ActionTree, EveryActionTagMakesItsClass)
{
    struct Case {
        const char* tag;
        const std::type_info& type;
    } cases[] = {
        {"ActionGroup", typeid(ActionGroup)},
        {"ActionChain", typeid(ActionChain)},
        {"ActionRepeat", typeid(ActionRepeat)},
        {"EfxAniImg", typeid(ActionAniImage)},
        {"EfxRotate", typeid(ActionRotate)},
        {"EfxRotateBy", typeid(ActionRotateBy)},
        {"EfxWait", typeid(ActionWait)},
        {"EfxScaleXY", typeid(ActionScale)},
        {"EfxColor", typeid(ActionColor)},
        {"EfxMoveSpline", typeid(ActionMoveSpline)},
        {"EfxSendCmd", typeid(ActionSendCmd)},
        {"EfxSendEvent", typeid(ActionSendEvent)},
        {"EfxPlaySound", typeid(ActionPlaySound)},
        {"EfxMarkedForDelete", typeid(ActionMarkedForDelete)},
        // Tags compare without regard to case.
        {"actionchain", typeid(ActionChain)},
        {"EFXSCALEXY", typeid(ActionScale)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<EffectorWidget> action(loadActionFromXml(std::string("<") + c.tag + "/>"));
        ASSERT_NE(action, nullptr) << c.tag;
        EXPECT_EQ(typeid(*action), c.type) << c.tag;
        EXPECT_NE(dynamic_cast<Action*>(action.get()), nullptr) << c.tag;
    }
}

TEST(ActionTree, ContainersSkipChildrenTheyCannotUse)
{
    // An unknown tag, a product of another family and a failed load are left
    // out; the rest keep their document order.
    const std::string children = "<NoSuchEffect/><TestPlainEffector/><TestRefusing/>"
                                 "<EfxWait duration=\"1\"/><TestRecorder duration=\"2\"/>";
    for (const char* tag : {"ActionGroup", "ActionChain"}) {
        auto group = loadAction<ActionGroup>(std::string("<") + tag + ">" + children + "</" + tag + ">");
        ASSERT_NE(group, nullptr) << tag;
        ASSERT_EQ(group->getChildCount(), 2u) << tag;
        EXPECT_NE(dynamic_cast<ActionWait*>(group->getChild(0)), nullptr) << tag;
        EXPECT_NE(recorder(*group, 1), nullptr) << tag;
    }

    auto repeat = loadAction<ActionRepeat>("<ActionRepeat>" + children + "</ActionRepeat>");
    ASSERT_NE(repeat, nullptr);
    EXPECT_NE(dynamic_cast<ActionWait*>(repeat->getChild()), nullptr);
    EXPECT_EQ(repeat->getRepeat(), -1);

    // A chain whose first element makes nothing runs the others in order.
    auto chain = loadAction<ActionChain>("<ActionChain><NoSuchEffect/><TestRecorder/><TestRecorder/></ActionChain>");
    step(*chain, 0.1);
    EXPECT_EQ(recorder(*chain, 0)->applied.size(), 1u);
    step(*chain, 0.1);
    EXPECT_EQ(recorder(*chain, 1)->applied.size(), 1u);
    EXPECT_TRUE(chain->isFinished());

    // Without children a group or chain is finished from the start.
    EXPECT_TRUE(loadAction<ActionGroup>("<ActionGroup/>")->isFinished());
    EXPECT_TRUE(loadAction<ActionChain>("<ActionChain><NoSuchEffect/></ActionChain>")->isFinished());
}

TEST(ActionTree, AChainRunsOneChildPerUpdate)
{
    auto chain = loadAction<ActionChain>("<ActionChain><EfxWait/><EfxWait/><EfxWait/></ActionChain>");
    ASSERT_EQ(chain->getChildCount(), 3u);
    for (size_t update = 1; update <= 3; ++update) {
        EXPECT_FALSE(chain->isFinished()) << update;
        step(*chain, 0.1);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(chain->getChild(i)->isFinished(), i < update) << update << " " << i;
        EXPECT_EQ(chain->getIndex(), update);
    }
    EXPECT_TRUE(chain->isFinished());

    // The next child starts in the next frame with that frame's time.
    auto timed = loadAction<ActionChain>(
        "<ActionChain><TestRecorder duration=\"1\"/><TestRecorder duration=\"1\"/></ActionChain>");
    step(*timed, 0.75, 2);
    EXPECT_TRUE(recorder(*timed, 0)->isFinished());
    EXPECT_TRUE(recorder(*timed, 1)->applied.empty());
    step(*timed, 0.25);
    EXPECT_EQ(recorder(*timed, 1)->applied, std::vector<float>{0.25f});
}

TEST(ActionTree, AGroupEndsWithItsLongestChildAndKeepsTheOthers)
{
    Widget target("target");
    auto group = loadAction<ActionGroup>(
        "<ActionGroup><TestRecorder duration=\"1\"/><TestRecorder duration=\"2\"/></ActionGroup>");
    group->bind(nullptr, &target);
    CountingDelegate delegate;
    group->setDelegate(&delegate);

    step(*group, 0.5, 2);
    EXPECT_TRUE(recorder(*group, 0)->isFinished());
    EXPECT_FALSE(group->isFinished());
    step(*group, 0.5, 2);
    EXPECT_TRUE(group->isFinished());
    // The first child ignored its later updates and is still bound.
    EXPECT_EQ(recorder(*group, 0)->applied, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(recorder(*group, 0)->getTarget(), &target);
    EXPECT_EQ(recorder(*group, 1)->getTarget(), &target);
    step(*group, 0.5);
    // A group's own flag, hook and delegate never come into play.
    EXPECT_TRUE(delegate.finished.empty());
}

TEST(ActionTree, AResetPlaysAFinishedTreeAgainFromItsStart)
{
    for (const char* tag : {"ActionGroup", "ActionChain"}) {
        const std::string open = std::string("<") + tag + ">";
        auto tree = loadAction<ActionGroup>(open + "<TestRecorder delay=\"0.5\" duration=\"0.5\"/>"
                                                   "<TestRecorder duration=\"0.5\"/></" + tag + ">");
        step(*tree, 0.5, 4);
        ASSERT_TRUE(tree->isFinished()) << tag;

        tree->reset();
        EXPECT_FALSE(tree->isFinished()) << tag;
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(recorder(*tree, i)->resets, 1) << tag;
            recorder(*tree, i)->applied.clear();
        }
        // The first child waits out its delay again.
        step(*tree, 0.25);
        EXPECT_TRUE(recorder(*tree, 0)->applied.empty()) << tag;
        step(*tree, 0.25, 3);
        EXPECT_EQ(recorder(*tree, 0)->applied, (std::vector<float>{0.0f, 0.5f, 1.0f})) << tag;
        step(*tree, 0.5, 2);
        EXPECT_TRUE(tree->isFinished()) << tag;
        EXPECT_FALSE(recorder(*tree, 1)->applied.empty()) << tag;
    }
}

TEST(ActionTree, AGroupsDelayHoldsNothingBackWhileARepeatsDelayHoldsItsChild)
{
    auto group = loadAction<ActionGroup>("<ActionGroup delay=\"5\"><TestRecorder duration=\"1\"/></ActionGroup>");
    step(*group, 0.5);
    EXPECT_EQ(recorder(*group, 0)->applied, std::vector<float>{0.5f});

    auto repeat = loadAction<ActionRepeat>(
        "<ActionRepeat delay=\"5\" repeat=\"1\"><TestRecorder duration=\"1\"/></ActionRepeat>");
    auto* child = dynamic_cast<RecordingAction*>(repeat->getChild());
    step(*repeat, 0.5, 9);
    EXPECT_TRUE(child->applied.empty());
    step(*repeat, 0.5);
    EXPECT_EQ(child->applied, std::vector<float>{0.5f});
}

TEST(ActionTree, ARepeatCountsItsCycles)
{
    struct Case {
        const char* attributes;
        int updates;
        bool finished;
    } cases[] = {
        {"", 12, false},
        {"repeat=\"0\"", 12, false},
        {"repeat=\"-3\"", 12, false},
        {"repeat=\"3\"", 3, true},
        {"repeat=\"1\"", 1, true},
    };
    for (const Case& c : cases) {
        auto repeat = loadAction<ActionRepeat>(std::string("<ActionRepeat ") + c.attributes +
                                               "><TestRecorder/></ActionRepeat>");
        auto* child = dynamic_cast<RecordingAction*>(repeat->getChild());
        CountingDelegate delegate;
        repeat->setDelegate(&delegate);
        // A child without duration completes one cycle per update.
        step(*repeat, 0.1, c.updates - 1);
        EXPECT_FALSE(repeat->isFinished()) << c.attributes;
        step(*repeat, 0.1);
        EXPECT_EQ(repeat->getCycles(), c.updates) << c.attributes;
        EXPECT_EQ(repeat->isFinished(), c.finished) << c.attributes;
        // The last cycle leaves its child finished; the others reset it.
        EXPECT_EQ(child->isFinished(), c.finished) << c.attributes;
        EXPECT_EQ(child->resets, c.finished ? c.updates - 1 : c.updates) << c.attributes;
        // The repeat's own flag, and with it the delegate, follows in the next update.
        EXPECT_TRUE(delegate.finished.empty()) << c.attributes;
        step(*repeat, 0.1);
        EXPECT_EQ(delegate.finished.size(), c.finished ? 1u : 0u) << c.attributes;
        EXPECT_EQ(repeat->getCycles(), c.finished ? c.updates : c.updates + 1) << c.attributes;
    }

    // Made in code: one cycle unless told otherwise.
    ActionRepeat coded;
    EXPECT_EQ(coded.getRepeat(), 1);
    coded.setChild(new RecordingAction, 2);
    step(coded, 0.1, 2);
    EXPECT_TRUE(coded.isFinished());
    coded.reset();
    EXPECT_EQ(coded.getCycles(), 0);
    EXPECT_FALSE(coded.isFinished());
}

TEST(ActionTree, RepeatIfIsAskedAfterEachCycleOnTheTargetsProperties)
{
    Widget parent("parent");
    Widget* target = addChild(parent, "target");
    parent.set("go", "1");
    auto repeat = loadAction<ActionRepeat>(
        "<ActionRepeat repeat_if=\"$property.go == 1\"><TestRecorder duration=\"1\"/></ActionRepeat>");
    repeat->bind(nullptr, target);
    auto* child = dynamic_cast<RecordingAction*>(repeat->getChild());

    step(*repeat, 0.5, 2);
    EXPECT_EQ(repeat->getCycles(), 1);
    EXPECT_EQ(child->resets, 1);
    step(*repeat, 0.5);
    parent.set("go", "0");
    EXPECT_FALSE(repeat->isFinished());
    step(*repeat, 0.5);
    // Ends in the update that completes the cycle; the child is not reset.
    EXPECT_TRUE(repeat->isFinished());
    EXPECT_EQ(repeat->getCycles(), 2);
    EXPECT_EQ(child->resets, 1);
    EXPECT_TRUE(child->isFinished());

    // A reset starts it again; the condition is first asked after a whole cycle.
    repeat->reset();
    EXPECT_FALSE(repeat->isFinished());
    step(*repeat, 0.5);
    EXPECT_FALSE(repeat->isFinished());
    step(*repeat, 0.5);
    EXPECT_TRUE(repeat->isFinished());
    EXPECT_EQ(repeat->getCycles(), 1);

    // A condition that does not parse is false: one cycle.
    auto broken = loadAction<ActionRepeat>("<ActionRepeat repeat_if=\"(1 == 1\"><TestRecorder/></ActionRepeat>");
    step(*broken, 0.1);
    EXPECT_TRUE(broken->isFinished());
    EXPECT_EQ(broken->getCycles(), 1);
}

TEST(ActionTree, ARepeatWithADurationEndsOnlyThroughRepeatIf)
{
    Widget target("target");
    target.set("go", "1");
    auto repeat = loadAction<ActionRepeat>("<ActionRepeat duration=\"2\" repeat=\"2\" repeat_if=\"$property.go == 1\">"
                                           "<TestRecorder/></ActionRepeat>");
    repeat->bind(nullptr, &target);
    step(*repeat, 0.5, 20);
    EXPECT_FALSE(repeat->isFinished());
    EXPECT_EQ(repeat->getCycles(), 20);

    target.set("go", "0");
    step(*repeat, 0.5);
    EXPECT_TRUE(repeat->isFinished());
}

TEST(ActionTree, FinishJumpsToTheEnd)
{
    // A counted repeat: the child shows its end value and the cycles are
    // complete. (A leaf that ends by its local time stays unfinished itself.)
    auto counted = loadAction<ActionRepeat>("<ActionRepeat repeat=\"3\"><TestRecorder duration=\"1\"/></ActionRepeat>");
    auto* child = dynamic_cast<RecordingAction*>(counted->getChild());
    step(*counted, 0.5, 3);
    counted->finish();
    EXPECT_EQ(child->applied.back(), 1.0f);
    EXPECT_TRUE(counted->isFinished());
    EXPECT_EQ(counted->getCycles(), 3);

    // Without end the repeat runs on.
    auto endless = loadAction<ActionRepeat>("<ActionRepeat><TestRecorder duration=\"1\"/></ActionRepeat>");
    child = dynamic_cast<RecordingAction*>(endless->getChild());
    step(*endless, 0.5);
    endless->finish();
    EXPECT_EQ(child->applied.back(), 1.0f);
    EXPECT_FALSE(endless->isFinished());
    step(*endless, 0.5, 3);
    EXPECT_EQ(endless->getCycles(), 2);
    EXPECT_FALSE(endless->isFinished());

    // A chain takes every child that has not run to its end and reports
    // finished at once.
    auto chain = loadAction<ActionChain>("<ActionChain><TestRecorder duration=\"1\"/><TestRecorder duration=\"1\"/>"
                                         "<ActionGroup><TestRecorder duration=\"1\"/></ActionGroup></ActionChain>");
    step(*chain, 0.5);
    chain->finish();
    EXPECT_TRUE(chain->isFinished());
    EXPECT_EQ(recorder(*chain, 0)->applied, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(recorder(*chain, 1)->applied, std::vector<float>{1.0f});
    auto* inner = dynamic_cast<ActionGroup*>(chain->getChild(2));
    EXPECT_EQ(recorder(*inner, 0)->applied, std::vector<float>{1.0f});
    // Finishing a finished tree does nothing.
    chain->finish();
    EXPECT_EQ(recorder(*chain, 1)->applied.size(), 1u);
}

TEST(ActionTree, BindingPassesTheContainersTargetDown)
{
    // root - owner - sub
    //      - box - sub
    //      - other
    Widget root("root");
    Widget* owner = addChild(root, "owner");
    Widget* ownerSub = addChild(*owner, "sub");
    Widget* box = addChild(root, "box");
    addChild(*box, "sub");
    Widget* other = addChild(root, "other");

    // The container's path is the default of its subtree; a child's own path
    // is looked up from the owner.
    auto group = loadAction<ActionGroup>("<ActionGroup path=\"../box\"><TestRecorder/>"
                                         "<TestRecorder path=\"sub\"/>"
                                         "<ActionRepeat><TestRecorder/></ActionRepeat></ActionGroup>");
    EXPECT_EQ(group->bind(owner, &root), box);
    EXPECT_EQ(group->getChild(0)->getTarget(), box);
    EXPECT_EQ(group->getChild(1)->getTarget(), ownerSub);
    auto* repeat = dynamic_cast<ActionRepeat*>(group->getChild(2));
    EXPECT_EQ(repeat->getTarget(), box);
    EXPECT_EQ(repeat->getChild()->getTarget(), box);

    // Without a path the default target goes down the tree.
    auto plain = loadAction<ActionChain>("<ActionChain><TestRecorder/><TestRecorder path=\"../other\"/></ActionChain>");
    EXPECT_EQ(plain->bind(owner, &root), &root);
    EXPECT_EQ(plain->getChild(0)->getTarget(), &root);
    EXPECT_EQ(plain->getChild(1)->getTarget(), other);

    // setTarget replaces every child's target.
    plain->setTarget(box);
    EXPECT_EQ(plain->getChild(0)->getTarget(), box);
    EXPECT_EQ(plain->getChild(1)->getTarget(), box);
    group->setTarget(other);
    EXPECT_EQ(repeat->getChild()->getTarget(), other);
}

TEST(ActionTree, CodeBuiltChildrenAreOwnedAndReplaced)
{
    int destroyed = 0;
    class Counted : public RecordingAction {
    public:
        explicit Counted(int* counter) : counter_(counter) {}
        ~Counted() override { ++*counter_; }

    private:
        int* counter_;
    };
    {
        ActionChain chain;
        chain.setChildren({new Counted(&destroyed), nullptr, new Counted(&destroyed)});
        EXPECT_EQ(chain.getChildCount(), 2u);
        step(chain, 0.1);
        EXPECT_EQ(chain.getIndex(), 1u);
        chain.setChildren({new Counted(&destroyed)});
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(chain.getIndex(), 0u);
        EXPECT_FALSE(chain.isFinished());

        ActionRepeat repeat;
        repeat.setChild(new Counted(&destroyed), 1);
        repeat.setChild(new Counted(&destroyed), 1);
        EXPECT_EQ(destroyed, 3);
    }
    EXPECT_EQ(destroyed, 5);
}
