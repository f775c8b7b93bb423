/*
 * Checks how chains and groups run, own and drop their children. A chain runs one child at a time
 * and hands over within the same update, giving the next one zero time; a group updates its
 * children side by side with the same time step. Probe effectors record the values that reach them
 * and count their destruction, which shows whether the flag passed on adding made the container
 * their owner. Delegates also change a container from inside its own update, so its loop must cope
 * with children vanishing or arriving while it runs.
 */
#include "AnimationTestSupport.h"

#include "animation/EffectorChain.h"
#include "animation/EffectorGroup.h"
#include "animation/EffectorWidgetMove.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

TEST(EffectorChain, HandsOverInTheSameFrameWithZeroTime)
{
    auto* first = new ProbeEffector(0.0, 1.0);
    auto* second = new ProbeEffector(0.0, 1.0);
    auto* third = new ProbeEffector(0.0, 1.0);
    int destroyed = 0;
    auto* counted = new ProbeEffector(0.0, 0.0, &destroyed);
    EffectorChain chain;
    // These three are not owned by the chain, so they can still be inspected after they have left
    // it and are deleted by hand at the end. The zero-length one is owned, and its counter shows
    // the deletion.
    chain.add(first, false);
    chain.add(second, false);
    chain.add(third, false);
    chain.add(counted, true);

    chain.update(secs(0.5));
    EXPECT_TRUE(second->applied.empty());
    chain.update(secs(0.5)); // 1 s: the second gets its first update with dt 0
    EXPECT_TRUE(first->isFinished());
    EXPECT_EQ(second->applied, std::vector<float>{0.0f});
    EXPECT_EQ(second->getElapsed(), JTime::zero);
    // The finished child left the chain in the same update, so three of the four remain.
    EXPECT_EQ(chain.size(), 3u);

    chain.update(secs(0.5));
    chain.update(secs(0.5)); // 2 s
    EXPECT_EQ(third->applied, std::vector<float>{0.0f});
    EXPECT_FALSE(chain.isFinished());

    chain.update(secs(0.5));
    // The last child starts with zero local time, which already equals its duration, so it
    // finishes and is deleted at once and the chain ends in this same update.
    chain.update(secs(0.5)); // 3 s: the third ends, the zero-length one ends with it
    EXPECT_TRUE(chain.isEmpty());
    EXPECT_TRUE(chain.isFinished());
    EXPECT_EQ(destroyed, 1);
    delete first;
    delete second;
    delete third;
}

TEST(EffectorChain, ZeroLengthWidgetEffectorsEmptyInTheFirstUpdate)
{
    Widget widget;
    EffectorChain chain;
    for (int i = 1; i <= 3; ++i) {
        auto* move = new EffectorWidgetMove;
        move->setDuration(JTime::zero);
        move->setTarget(&widget);
        // The targets are 10, 20 and 30; ending at 30 shows that the moves ran in order, all
        // within one update of zero time.
        move->setTo(ofPoint(10.0f * i, 0.0f, 0.0f));
        chain.add(move, true);
    }
    chain.update(JTime::zero);
    EXPECT_TRUE(chain.isEmpty());
    EXPECT_EQ(widget.getPosition().x, 30.0f);

    // An empty chain is finished; its own times and delegate play no part.
    CountingDelegate delegate;
    chain.setDelegate(&delegate);
    // The update below goes well past this duration, yet the chain does not report to its
    // delegate: being finished depends on being empty.
    chain.setDuration(secs(1.0));
    chain.update(secs(2.0));
    EXPECT_TRUE(chain.isFinished());
    EXPECT_TRUE(delegate.finished.empty());
}

// A delegate that clears the container of the effector it is told about.
template <class Container>
class ClearingDelegate : public EffectorDelegate {
public:
    explicit ClearingDelegate(Container& container) : container_(container) {}
    // Runs while the container is still inside its update, and clears away the very effector that
    // is reporting. The replacement lasts 5 s, so the update that calls this cannot finish it.
    void effectorFinished(Effector*) override
    {
        container_.clear();
        container_.add(new ProbeEffector(0.0, 5.0, &destroyedLater), true);
    }
    int destroyedLater = 0;

private:
    Container& container_;
};

TEST(EffectorContainers, ClearFromADelegateDuringTheUpdateIsSafe)
{
    int destroyed = 0;
    EffectorChain chain;
    ClearingDelegate<EffectorChain> chainDelegate(chain);
    auto* first = new ProbeEffector(0.0, 1.0, &destroyed);
    first->setDelegate(&chainDelegate);
    chain.add(first, true);
    chain.add(new ProbeEffector(0.0, 1.0, &destroyed), true);
    chain.update(secs(1.0));
    // Both the reporting child and the one still waiting are gone when the update returns; the
    // single child left is the replacement.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(chain.size(), 1u);

    EffectorGroup group;
    ClearingDelegate<EffectorGroup> groupDelegate(group);
    auto* named = new ProbeEffector(0.0, 1.0, &destroyed);
    named->setDelegate(&groupDelegate);
    group.addNamed("a", named, true);
    group.add(new ProbeEffector(0.0, 2.0, &destroyed), true);
    group.update(secs(1.0));
    // The counter goes on from 2. Clearing also took the 2 s child, which had not finished, and
    // the name "a" went with its child.
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(group.size(), 1u);
    EXPECT_EQ(group.find("a"), nullptr);
}

TEST(EffectorGroup, FinishedChildrenLeaveInTheirUpdate)
{
    int destroyed = 0;
    EffectorGroup group;
    group.add(new ProbeEffector(0.0, 1.0, &destroyed), true);
    group.add(new ProbeEffector(0.0, 2.0, &destroyed), true);
    // One second ends the first child but not the second, and a group counts as finished once it
    // is empty.
    group.update(secs(1.0));
    EXPECT_EQ(group.size(), 1u);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(group.isFinished());
    group.update(secs(1.0));
    EXPECT_TRUE(group.isEmpty());
    EXPECT_TRUE(group.isFinished());
    EXPECT_EQ(destroyed, 2);
}

TEST(EffectorGroup, NamesFindAndRemove)
{
    int destroyed = 0;
    EffectorGroup group;
    auto* owned = new ProbeEffector(0.0, 5.0, &destroyed);
    ProbeEffector kept(0.0, 5.0, &destroyed);
    group.addNamed("wobble", owned, true);
    // A name may be used twice; find then gives the child added first. An empty name can be added
    // but not looked up.
    group.addNamed("wobble", &kept, false);
    group.addNamed("", new ProbeEffector(0.0, 5.0, &destroyed), true);
    EXPECT_EQ(group.find("wobble"), owned);
    EXPECT_EQ(group.find(""), nullptr);
    EXPECT_EQ(group.find("other"), nullptr);

    group.remove("other");
    EXPECT_EQ(group.size(), 3u);
    // Removing takes out both children of that name, from three down to one, but deletes just the
    // owned one: the other lives on the stack of this test.
    group.remove("wobble");
    EXPECT_EQ(group.size(), 1u);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(group.find("wobble"), nullptr);

    // A named child that finishes is no longer found.
    auto* quick = new ProbeEffector(0.0, 0.5);
    group.addNamed("quick", quick, true);
    EXPECT_EQ(group.find("quick"), quick);
    // The group owns this child and deletes it on finishing, so the lookup must forget the name in
    // the same update.
    group.update(secs(0.5));
    EXPECT_EQ(group.find("quick"), nullptr);
}

// Appends a child to its group when told.
class AppendingDelegate : public EffectorDelegate {
public:
    explicit AppendingDelegate(EffectorGroup& group) : group_(group) {}
    // Called from within the group's own update, so the list of children grows while it is being
    // walked.
    void effectorFinished(Effector*) override
    {
        appended = new ProbeEffector(0.0, 1.0);
        group_.add(appended, true);
    }
    ProbeEffector* appended = nullptr;

private:
    EffectorGroup& group_;
};

TEST(EffectorGroup, ChildrenAppendedDuringTheUpdateRunInTheSamePass)
{
    EffectorGroup group;
    AppendingDelegate delegate(group);
    // A zero duration makes this child finish in its first update, which triggers the delegate.
    auto* first = new ProbeEffector(0.0, 0.0);
    first->setDelegate(&delegate);
    group.add(first, true);
    group.update(secs(0.25));
    ASSERT_NE(delegate.appended, nullptr);
    // The newcomer receives the full 0.25 s of the pass it was added in, a quarter of its one
    // second, unlike a chain's next child, which starts with zero. The first child has left, so
    // one remains.
    EXPECT_EQ(delegate.appended->applied, std::vector<float>{0.25f});
    EXPECT_EQ(group.size(), 1u);
}
