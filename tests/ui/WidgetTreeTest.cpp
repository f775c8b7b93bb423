/*
 * Checks the rules of the widget tree: the order of children, lookup, ownership, resource loading,
 * and what happens when a handler changes the tree while it is being walked. Probe widgets write
 * their hooks to a shared log, and most of the order rules are read from it. Outside a pass,
 * removal and sorting take effect at once. During update or a touch, a removed child is unlinked
 * at once but deleted when the pass ends, and a new z order is applied then too. Children on the
 * stack stay unowned, while heap children are owned, marked, or deleted by the test itself.
 */
#include "UiTestSupport.h"

#include "core/WeakRef.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

namespace {

// Lists the children in their current order. A null entry shows up as "(null)" instead of being
// dereferenced, which also makes it usable from inside an update handler.
std::vector<std::string> names(const Widget& parent)
{
    std::vector<std::string> out;
    for (const Widget* child : parent.getChildren())
        out.push_back(child != nullptr ? child->getName() : "(null)");
    return out;
}

} // namespace

TEST(WidgetTree, ChildrenSortByZStablyAndIgnoreSecondParents)
{
    Widget root("root");
    // Declared after root and therefore destroyed before it. A widget that is destroyed while
    // attached detaches itself, so root is not left with dangling pointers.
    Widget a("a"), b("b"), c("c"), d("d");
    root.addChild(&a, 100, false);
    root.addChild(&b, 99, false);
    root.addChild(&c, 100, true);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "a", "c"}));

    // Negative z sorts first; a child with a parent is neither added nor re-z'd.
    Widget other("other");
    other.addChild(&d, -5, false);
    // Ignored as a whole, since "d" already belongs to "other": neither its parent nor its z of -5
    // may change.
    root.addChild(&d, 1, true);
    EXPECT_EQ(d.getParent(), &other);
    EXPECT_EQ(d.getZOrder(), -5);

    // No pass is running here, so the children are sorted again at once.
    a.setZOrder(-1);
    EXPECT_EQ(names(root), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(root.findChild("c", false), &c);
    // A search covers the descendants and not the widget it starts from.
    EXPECT_EQ(root.findChild("root", true), nullptr);
    // "other" was declared after "d" and is destroyed first, so "d" is unlinked while both still
    // exist.
    other.removeChild(&d);
}

TEST(WidgetTree, FindChildPrefersDirectChildrenAndPathsIncludeTheRoot)
{
    Widget root;
    Widget a("a"), deep("x"), x("x");
    root.addChild(&a, 0, false);
    a.addChild(&deep, 0, false);
    root.addChild(&x, 0, false);
    // "deep" has the same name and sits under the child added first, so a plain depth-first search
    // would return it; the direct child has to win.
    EXPECT_EQ(root.findChild("x", true), &x);
    EXPECT_EQ(root.findChild("x", false), &x);
    EXPECT_EQ(a.findChild("x", false), &deep);
    // Each name is followed by a dot. The root was created without a name and adds just its dot,
    // which is the one at the front.
    EXPECT_EQ(deep.getPath(), ".a.x.");
    EXPECT_EQ(deep.getRoot(), &root);
    EXPECT_EQ(root.getRoot(), &root);
}

TEST(WidgetTree, MarkedChildIsDeletedInTheSameUpdateAfterItsSiblings)
{
    std::vector<std::string> log;
    Widget root("root");
    auto* first = new ProbeWidget("first", &log);
    auto* second = new ProbeWidget("second", &log);
    auto* third = new ProbeWidget("third", &log);
    root.addChild(first, 0, false);
    root.addChild(second, 0, false);
    root.addChild(third, 0, false);
    // Marking deletes the widget even though it is not owned by its parent. The deletion waits
    // until "third" has been updated, and the disappear hooks run before it.
    second->onUpdate = [](ProbeWidget& self) { self.markForRemoval(); };

    root.update(JTime::fromMilliseconds(16));
    EXPECT_EQ(log, (std::vector<std::string>{"first:update", "second:update", "third:update",
                                             "second:willDisappear", "second:didDisappear", "second:deleted"}));
    EXPECT_EQ(names(root), (std::vector<std::string>{"first", "third"}));
    root.removeAllChildren(); // unowned: only unlinked
    // Unowned and unmarked, so these two are still the test's to delete; "second" is already gone.
    delete first;
    delete third;
}

TEST(WidgetTree, RemovalDeletesOnlyOwnedOrMarkedChildren)
{
    std::vector<std::string> log;
    Widget root("root");
    ProbeWidget loose("loose", &log);
    root.addChild(&loose, 0, false);
    // A stack object: deleting it here would be an error, so removal may do no more than unlink
    // it. The empty log also shows that no disappear hook ran.
    root.removeChild(&loose);
    EXPECT_EQ(loose.getParent(), nullptr);
    EXPECT_TRUE(log.empty());

    // Owned, never shown: the disappear hooks still run before deletion.
    auto* owned = new ProbeWidget("owned", &log);
    owned->setOwnedByParent(true);
    root.addChild(owned, 0, false);
    root.removeChild(owned);
    EXPECT_EQ(log, (std::vector<std::string>{"owned:willDisappear", "owned:didDisappear", "owned:deleted"}));

    // Destroying a marked child that is still attached detaches it once.
    log.clear();
    auto* marked = new ProbeWidget("marked", &log);
    root.addChild(marked, 0, false);
    marked->markForRemoval();
    // A direct delete skips the disappear hooks, unlike removal by the parent, so the log holds
    // the deletion alone. The mark must not lead to a second delete.
    delete marked;
    EXPECT_TRUE(root.getChildren().empty());
    EXPECT_EQ(log, (std::vector<std::string>{"marked:deleted"}));
}

TEST(WidgetTree, ResourcesLoadOncePerAppearance)
{
    std::vector<std::string> log;
    ProbeWidget widget("w", &log);
    widget.willAppear();
    widget.didAppear();
    EXPECT_TRUE(widget.isShown());
    widget.willDisappear();
    widget.didDisappear();
    // The repeated call must not unload again: the resources are already released.
    widget.didDisappear();
    // The colon matters: "load" alone would also match the "unload" entries.
    EXPECT_EQ(logWith(log, ":load").size(), 1u);
    EXPECT_EQ(logWith(log, "unload").size(), 1u);
    widget.willAppear();
    EXPECT_EQ(logWith(log, ":load").size(), 2u);

    // An asynchronous preload only queues: the next appearance loads at once.
    ProbeWidget preloaded("p", &log);
    ProbeWidget child("c", &log);
    preloaded.addChild(&child, 0, false);
    Widget::PreloadStack stack;
    preloaded.preloadStep(stack, true);
    // The step puts the child on the stack and does not descend into it; the caller works through
    // the stack. Its entries are weak references, hence the get().
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.back().get(), &child);
    // Drops whatever the preload logged, so that the loads seen next belong to the appearance. A
    // parent loads before its child is told to appear.
    log.clear();
    preloaded.willAppear();
    EXPECT_EQ(log, (std::vector<std::string>{"p:willAppear", "p:load", "c:willAppear", "c:load"}));
}

TEST(WidgetTree, AlphaKeepsTheColourBytes)
{
    Widget widget;
    widget.setColor(0x80112233u);
    // Alpha is limited to 0..1 and then cut down to a byte: 0.5 x 255 = 127.5 gives 0x7F. The
    // cases run on one widget in turn, so the colour bytes also have to survive an alpha of 0.
    struct Case {
        float alpha;
        uint32_t color;
    } cases[] = {{1.0f, 0xFF112233u}, {2.0f, 0xFF112233u}, {0.5f, 0x7F112233u}, {-0.1f, 0x00112233u}, {0.0f, 0x00112233u}};
    for (const Case& c : cases) {
        widget.setAlpha(c.alpha);
        EXPECT_EQ(widget.getColor(), c.color) << c.alpha;
    }
    widget.setColor(0x80FFFFFFu);
    EXPECT_FLOAT_EQ(widget.getAlpha(), 128.0f / 255.0f);
}

// ---------------------------------------------------------------- deferred removal and liveness

TEST(WidgetDeferredRemoval, AChildThatClearsItsOwnParentDuringUpdate)
{
    std::vector<std::string> log;
    Widget root("root");
    auto* first = new ProbeWidget("first", &log);
    auto* second = new ProbeWidget("second", &log);
    auto* third = new ProbeWidget("third", &log);
    for (ProbeWidget* w : {first, second, third}) {
        w->setOwnedByParent(true);
        root.addChild(w, 0, false);
    }
    WeakRef<Widget> secondRef(second);
    // "second" is captured by value, as a pointer. It may still be read after its removal because
    // deletion waits for the end of the pass; the same rule keeps "first" alive while its own
    // handler runs.
    first->onUpdate = [&root, second](ProbeWidget& self) {
        root.removeChild(second);
        EXPECT_EQ(second->getParent(), nullptr);
        self.getParent()->removeAllChildren();
        EXPECT_EQ(self.getParent(), nullptr);
    };
    root.update(JTime::fromMilliseconds(16));

    // Nobody after the first was updated; the owned ones went at the end of the pass.
    EXPECT_EQ(logWith(log, "update"), (std::vector<std::string>{"first:update"}));
    // All three were unlinked inside the handler, so the update loop had to cope with its list
    // emptying under it.
    EXPECT_TRUE(root.getChildren().empty());
    EXPECT_EQ(secondRef.get(), nullptr);
    EXPECT_EQ(logWith(log, "deleted").size(), 3u);
    EXPECT_EQ(log.back(), "third:deleted");
}

TEST(WidgetDeferredRemoval, ATouchHandlerThatDetachesTheWidgetUnderTheTouch)
{
    std::vector<std::string> log;
    Widget root("root");
    root.setFrame(ofRectangle(0, 0, 100, 100));
    auto* below = new ProbeWidget("below", &log);
    auto* top = new ProbeWidget("top", &log);
    for (ProbeWidget* w : {below, top}) {
        w->setFrame(ofRectangle(0, 0, 100, 100));
        w->takesTouches = true;
        w->setOwnedByParent(true);
        // Both cover the same area at the same z; the one added last lies on top and is offered
        // the touch first.
        root.addChild(w, 0, false);
    }
    // Detaching is not removal: the widget is not deleted despite being owned, and the test has to
    // delete it.
    top->onTouchDown = [](ProbeWidget& self) { self.detachFromParent(); };

    EXPECT_TRUE(root.touchDown(ofPoint(50, 50)));
    // The touch was handled, but its taker has left the tree, so nothing is captured. The move and
    // the release then reach nobody, not even "below".
    EXPECT_EQ(root.getCapturedChild(), nullptr);
    root.touchMoved(ofPoint(60, 60));
    root.touchUp(ofPoint(60, 60));
    EXPECT_EQ(log, (std::vector<std::string>{"top:down"}));
    EXPECT_EQ(names(root), (std::vector<std::string>{"below"}));
    delete top; // detached: its creator's again

    // A handler that removes its owned widget: deleted when the touch pass ends.
    below->onTouchDown = [](ProbeWidget& self) { self.getParent()->removeChild(&self); };
    log.clear();
    // Still true although the handler removed the widget; the result must not depend on the widget
    // being there afterwards.
    EXPECT_TRUE(root.touchDown(ofPoint(50, 50)));
    EXPECT_EQ(log, (std::vector<std::string>{"below:down", "below:willDisappear", "below:didDisappear",
                                             "below:deleted"}));
    EXPECT_TRUE(root.getChildren().empty());
}

TEST(WidgetDeferredRemoval, SortingWaitsForTheEndOfThePass)
{
    Widget root("root");
    Widget a("a"), b("b");
    root.addChild(&a, 1, false);
    root.addChild(&b, 2, false);
    std::vector<std::string> seen;
    auto* probe = new ProbeWidget("probe", nullptr);
    root.addChild(probe, 3, false);
    probe->setOwnedByParent(true);
    probe->onUpdate = [&](ProbeWidget& self) {
        // Asks for a place before "a", whose z is 1. Sorting right away would move entries under
        // the running loop, so the handler still sees the old order.
        b.setZOrder(0);
        seen = names(*self.getParent());
    };
    root.update(JTime::zero);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "probe"}));
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "a", "probe"}));
    root.removeChild(&a);
    root.removeChild(&b);
}

namespace {

// A delegate interface in the style of the system's: it carries the liveness
// token through a virtual base.
class TestDelegate : public virtual Trackable {
public:
    virtual ~TestDelegate() = default;
    virtual void notify() = 0;
};

// Has two bases, so its address as a TestDelegate may differ from its address as a Widget; the
// test therefore compares with a cast pointer.
class DelegateWidget : public Widget, public TestDelegate {
public:
    void notify() override {}
};

} // namespace

TEST(WidgetLiveness, WeakRefsReadNullOnceTheWidgetIsDeleted)
{
    auto* root = new Widget("root");
    auto* plain = new Widget("plain");
    auto* both = new DelegateWidget;
    plain->setOwnedByParent(true);
    both->setOwnedByParent(true);
    root->addChild(plain, 0, false);
    root->addChild(both, 0, false);

    WeakRef<Widget> plainRef(plain);
    WeakRef<TestDelegate> delegateRef(both);
    WeakRef<Widget> rootRef(root);
    EXPECT_EQ(delegateRef.get(), static_cast<TestDelegate*>(both));

    // No pass is running, so the owned widget is deleted within this call and its reference reads
    // null straight after.
    root->removeChild(plain);
    EXPECT_EQ(plainRef.get(), nullptr);
    EXPECT_NE(delegateRef.get(), nullptr);
    // Deletes the remaining owned child too, so the reference held through the delegate interface
    // has to notice a deletion made by the widget tree.
    delete root;
    EXPECT_EQ(delegateRef.get(), nullptr);
    EXPECT_EQ(rootRef.get(), nullptr);
    EXPECT_FALSE(WeakRef<Widget>(nullptr));
}
