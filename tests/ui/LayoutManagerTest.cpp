/*
 * Checks how screens are registered by name, created on demand, counted while in use and dropped
 * again. A layouts file or registerLayout fills the registry, and acquireLayout turns an entry
 * into a Layout and raises its use count, which releaseLayout lowers. Purging deletes unused
 * screens. Screens in use may have to leave the cache too, and then wait in a retired list until
 * deleteRetired. The tests write their XML through UiEnvironment, so it is set up before a manager
 * reads anything, and StdoutCapture collects the log lines that report bad input.
 */
#include "ScreenTestSupport.h"
#include "UiTestSupport.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "support/StdoutCapture.h"
#include "ui/Layout.h"
#include "ui/LayoutManager.h"
#include "ui/WidgetDump.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// A widget class that is not a screen.
class NotAScreen : public Widget {
};

} // namespace

TEST(LayoutManager, ReadsTheLayoutsFile)
{
    UiEnvironment env;
    ProbeLayout::registerClass();
    IM_FACTORY_REGISTER("NotAScreen", NotAScreen);
    // Of the seven entries four are registered: A, Plain, Unknown and Widget. The second A, the
    // one without a name and the one whose path climbs out of the layout folder are left out. An
    // unusable class does not block registration, it matters when the screen is created.
    env.writeLayout("screens.xml", "<Layouts>"
                                   "<Layout name=\"A\" xml=\"a.xml\" class=\"probelayout\"/>"
                                   "<Layout name=\"A\" xml=\"other.xml\" class=\"Layout\"/>"
                                   "<Layout name=\"Plain\"/>"
                                   "<Layout name=\"Unknown\" class=\"NoSuchScreen\"/>"
                                   "<Layout name=\"Widget\" class=\"NotAScreen\"/>"
                                   "<Layout xml=\"nameless.xml\"/>"
                                   "<Layout name=\"Outside\" xml=\"../../x.xml\"/>"
                                   "</Layouts>");
    LayoutManager manager;
    StdoutCapture capture;
    manager.loadLayouts("screens.xml");
    std::string log = capture.finish();
    EXPECT_TRUE(manager.isLandscape());
    EXPECT_EQ(manager.getRegistry().size(), 4u);
    EXPECT_NE(log.find("leaves the layout folder"), std::string::npos) << log;

    // The first registration of a name stays.
    Layout* a = manager.acquireLayout("A");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(dynamic_cast<ProbeLayout*>(a), nullptr);
    // The second entry for A names other.xml and the class Layout, so both the type and the file
    // show which one was kept.
    EXPECT_EQ(a->getXmlFile(), "a.xml");
    EXPECT_EQ(a->getLayoutName(), "A");
    EXPECT_EQ(a->getName(), "A");
    // No class, an unknown class and a class that is not a screen: a plain screen.
    for (const char* name : {"Plain", "Unknown", "Widget"}) {
        Layout* layout = manager.acquireLayout(name);
        ASSERT_NE(layout, nullptr) << name;
        // typeid compares the exact type. A dynamic_cast to Layout would also accept a class
        // derived from it, such as ProbeLayout.
        EXPECT_EQ(typeid(*layout), typeid(Layout)) << name;
    }
    EXPECT_EQ(manager.acquireLayout("Outside"), nullptr);
    EXPECT_EQ(manager.acquireLayout(""), nullptr);
}

TEST(LayoutManager, AspectAndBrokenFiles)
{
    UiEnvironment env;
    // text is the content of the file. valid means that it loads without a log line, landscape is
    // the flag expected afterwards, and registered is the size of the registry.
    struct Case {
        const char* text;
        bool valid;
        bool landscape;
        size_t registered;
    };
    // Each file is read after one that made the manager landscape.
    const Case cases[] = {
        {"<Layouts><Layout name=\"A\"/></Layouts>", true, true, 1},
        {"<Layouts aspect=\"portrait\"><Layout name=\"A\"/><Other name=\"B\"/></Layouts>", true, false, 1},
        {"<Layouts aspect=\"sideways\"/>", true, false, 0},
        // Not a layouts file: one log line, nothing registered, the flag kept.
        {"<Screens aspect=\"portrait\"><Layout name=\"A\"/></Screens>", false, true, 0},
        {"<Layouts aspect=\"portrait\"><Layout name=", false, true, 0},
        {"", false, true, 0},
    };
    env.writeLayout("landscape.xml", "<Layouts/>");
    for (const Case& c : cases) {
        env.writeLayout("screens.xml", c.text);
        // A new manager for each case, so registrations do not add up from one case to the next.
        LayoutManager manager;
        manager.loadLayouts("landscape.xml");
        // The capture starts after the first file has been read, so the line count belongs to the
        // second one alone.
        StdoutCapture capture;
        manager.loadLayouts("screens.xml");
        std::string log = capture.finish();
        EXPECT_EQ(manager.isLandscape(), c.landscape) << c.text;
        EXPECT_EQ(manager.getRegistry().size(), c.registered) << c.text;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), c.valid ? 0 : 1) << c.text << log;
    }
    // A missing file: one line, no screens.
    LayoutManager manager;
    StdoutCapture capture;
    manager.loadLayouts("missing.xml");
    std::string log = capture.finish();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_TRUE(manager.getRegistry().empty());
}

TEST(LayoutManager, UsesAndPurges)
{
    UiEnvironment env;
    env.writeLayout("a.xml", "<Layout><Widget name=\"child\"/></Layout>");
    LayoutManager manager;
    manager.registerLayout("A", "a.xml", "Layout");
    manager.registerLayout("B", "a.xml", "Layout");

    // Both acquires return one object and raise its count to 2. The third release finds the count
    // at 0 and leaves it there; as an unsigned number it would otherwise wrap around, and the
    // screen would look in use for good.
    Layout* a = manager.acquireLayout("A");
    EXPECT_EQ(manager.acquireLayout("A"), a);
    EXPECT_EQ(manager.getLoaded().at("A").uses, 2u);
    EXPECT_EQ(manager.findLayout("A"), a);
    manager.releaseLayout("A");
    manager.releaseLayout("A");
    manager.releaseLayout("A");
    EXPECT_EQ(manager.getLoaded().at("A").uses, 0u);
    // Unused but alive: not found, and the next acquire gives the same object.
    EXPECT_EQ(manager.findLayout("A"), nullptr);
    EXPECT_EQ(manager.acquireLayout("A"), a);
    EXPECT_EQ(manager.findLayout("Nope"), nullptr);
    // Releasing a name that was not registered is harmless and reports 0 uses.
    EXPECT_EQ(manager.releaseLayout("Nope"), 0);

    // A purge keeps screens in use and rebuilds unused ones with a fresh tree.
    Layout* b = manager.acquireLayout("B");
    // The children are there once the screen has appeared, so willAppear has to come before
    // findChild, here and on the fresh screen below.
    b->willAppear();
    ASSERT_NE(b->findChild("child", false), nullptr);
    // The new name marks this tree. A new object may get the address of the deleted one, so
    // comparing pointers would prove nothing, but a child called "child" again shows that the tree
    // was read anew.
    b->findChild("child", false)->setName("renamed");
    manager.releaseLayout("B");
    manager.purgeUnusedLayouts();
    EXPECT_EQ(manager.getLoaded().count("B"), 0u);
    // A was acquired once more after its releases, so its count is 1 and the purge leaves it
    // alone.
    EXPECT_EQ(manager.findLayout("A"), a);
    Layout* fresh = manager.acquireLayout("B");
    fresh->willAppear();
    EXPECT_NE(fresh->findChild("child", false), nullptr);
}

TEST(LayoutManager, ScreenFrames)
{
    UiEnvironment env;
    ScreenScaler::instance().setDesignSize(1024, 768);
    env.writeLayout("plain.xml", "<Layout/>");
    env.writeLayout("tall.xml", "<Layout height=\"500\"/>");
    LayoutManager manager;
    manager.registerLayout("Plain", "plain.xml", "Layout");
    manager.registerLayout("Tall", "tall.xml", "Layout");
    manager.registerLayout("Missing", "missing.xml", "Layout");
    struct Case {
        const char* name;
        const char* frame;
    };
    // A screen without its own size fills the design size of 1024 by 768. Tall gives just a
    // height, so its width still comes from the design size.
    for (const Case& c : {Case{"Plain", "0,0,1024,768"}, Case{"Tall", "0,0,1024,500"}, Case{"Missing", "0,0,1024,768"}}) {
        Layout* layout = manager.acquireLayout(c.name);
        StdoutCapture capture;
        // The layout file is read here and not in acquireLayout, which is why the capture around
        // this call sees the line about the missing file.
        layout->willAppear();
        std::string log = capture.finish();
        ofRectangle f = layout->getFrame();
        EXPECT_EQ(dumpNumber(f.x) + "," + dumpNumber(f.y) + "," + dumpNumber(f.width) + "," + dumpNumber(f.height),
                  c.frame)
            << c.name;
        // A missing file: one log line and an empty full screen.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), std::string(c.name) == "Missing" ? 1 : 0) << log;
    }
}

// Screens still in use leave the cache at once and are deleted only by
// deleteRetired; unused ones go at once.
TEST(LayoutManager, PurgingScreensInUseRetiresThem)
{
    UiEnvironment env;
    LayoutManager manager;
    for (const char* name : {"Keep", "Used", "Idle"})
        manager.registerLayout(name, "", "Layout");
    Layout* keep = manager.acquireLayout("Keep");
    // A WeakRef turns false when its widget is deleted, which a plain pointer could not show. It
    // does not count as a use of the screen.
    WeakRef<Widget> used(manager.acquireLayout("Used"));
    WeakRef<Widget> idle(manager.acquireLayout("Idle"));
    manager.releaseLayout("Idle");

    // Keep stays loaded, Idle has no uses and is deleted, and Used is still held, so it is
    // retired: 1 loaded and 1 retired.
    manager.purgeAllExcept(keep);
    EXPECT_EQ(manager.getLoaded().size(), 1u);
    EXPECT_FALSE(idle);
    EXPECT_TRUE(used);
    EXPECT_EQ(manager.findLayout("Used"), nullptr);
    EXPECT_EQ(manager.getRetiredCount(), 1u);
    // The name is free again: a fresh screen.
    Layout* again = manager.acquireLayout("Used");
    // The retired screen is still alive at this point, so the two addresses must differ. After
    // deleteRetired this comparison would mean nothing.
    EXPECT_NE(again, used.get());
    manager.deleteRetired();
    EXPECT_FALSE(used);
    EXPECT_EQ(manager.findLayout("Used"), again);

    // The aspect change takes everything, registrations included.
    Event other("other_event");
    // onEvent returns false for both events, so the result does not tell whether the manager
    // acted. The counts do.
    EXPECT_FALSE(manager.onEvent(other));
    EXPECT_EQ(manager.getLoaded().size(), 2u);
    Event aspect(kSystemAspectChangingEvent);
    EXPECT_FALSE(manager.onEvent(aspect));
    EXPECT_TRUE(manager.getLoaded().empty());
    EXPECT_TRUE(manager.getRegistry().empty());
    // Nothing is spared this time: Keep and the second Used are both in use, so both are retired.
    // With the registry empty as well, a name can be acquired again after a new registration.
    EXPECT_EQ(manager.getRetiredCount(), 2u);
    manager.deleteRetired();
    EXPECT_EQ(manager.acquireLayout("Keep"), nullptr);
}
