/*
 * Loads XML layout files into widgets and checks the tree that results: frames, child order,
 * properties, conditions and ownership. Each test builds a UiEnvironment first, then loads either
 * a prepared file under "test/" or one it has just written with writeLayout. Where a refusal or
 * failure is expected, a StdoutCapture usually starts before the load, and the text from finish()
 * is searched for the message. Some tests also drive willAppear or update by hand, because lazy
 * files, visibility conditions and anchors take effect there and not while the XML is read.
 */
#include "UiTestSupport.h"

#include "core/Config.h"
#include "core/XmlUtils.h"
#include "support/StdoutCapture.h"
#include "ui/LayoutManager.h"
#include "ui/RectWidget.h"
#include "ui/WidgetXmlSymbolResolver.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>

namespace {

// Counts occurrences, not lines, so the result is a line count only when part occurs at most once
// per line. The search resumes one character after each match, so overlapping matches count too:
// "aa" is found twice in "aaa".
size_t countLines(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Keeps the order of getChildren(), so a comparison with the result checks the order of the
// children as well as which ones exist.
std::vector<std::string> childNames(const Widget& widget)
{
    std::vector<std::string> out;
    for (const Widget* child : widget.getChildren())
        out.push_back(child->getName());
    return out;
}

} // namespace

TEST(WidgetXml, IncludesTakeTheIncludedRootUnderTheOuterAttributes)
{
    UiEnvironment env;
    Widget root;
    StdoutCapture capture;
    root.loadXmlFile("test/include.xml");
    std::string log = capture.finish();
    EXPECT_TRUE(root.isXmlLoaded());

    Widget* wide = root.findChild("wide", false);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->getFrame(), ofRectangle(5, 6, 500, 200));
    EXPECT_EQ(wide->getXmlFrame(), ofRectangle(5, 6, 500, 200));
    ASSERT_NE(wide->findChild("fill", false), nullptr);
    // A child created from XML belongs to its parent, unlike the stack widget that the
    // SymbolResolver test adds and has to remove again.
    EXPECT_TRUE(wide->findChild("fill", false)->isOwnedByParent());
    // "clip" and "Properties" are read from every element: absent ones reset.
    EXPECT_EQ(wide->getClipMode(), Widget::kClipNone);
    EXPECT_FALSE(wide->has("mode"));

    // Paths that leave the layout folder are refused; the rest of the element loads.
    Widget* escape = root.findChild("escape", false);
    ASSERT_NE(escape, nullptr);
    EXPECT_EQ(escape->getFrame().width, 7.0f);
    EXPECT_TRUE(escape->getChildren().empty());
    EXPECT_EQ(root.findChild("absolute", false)->getFrame().width, 8.0f);
    // One refusal is for "escape" and one for "absolute". The OF_ERROR count is also two, so the
    // load logged no other error.
    EXPECT_EQ(countLines(log, "leaves the layout folder"), 2u);
    EXPECT_EQ(countLines(log, "OF_ERROR"), 2u);
}

TEST(WidgetXml, ChildrenOrderTagsAndDefaults)
{
    UiEnvironment env;
    Widget root;
    root.loadXmlFile("test/order.xml");
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"d", "a", "c", "b"}));
    EXPECT_EQ(root.findChild("b", false)->getZOrder(), 100);
    // findChild returns a plain Widget pointer, so the cast is what shows which class was created
    // for the element.
    EXPECT_NE(dynamic_cast<RectWidget*>(root.findChild("d", false)), nullptr);
    EXPECT_EQ(root.getString("x"), "1");

    // Reading the file again adds the children again.
    root.loadXmlFile("test/order.xml");
    EXPECT_EQ(root.getChildren().size(), 8u);
}

TEST(WidgetXml, CommonAttributes)
{
    UiEnvironment env;
    Widget root;
    root.loadXmlFile("test/attributes.xml");

    Widget* truthy = root.findChild("truthy", false);
    EXPECT_FALSE(truthy->isVisible());
    EXPECT_TRUE(truthy->isIntermediate());
    EXPECT_FALSE(truthy->isReplaceable());
    EXPECT_TRUE(truthy->isAdditiveBlending());
    EXPECT_EQ(truthy->getAnchor(), 0x200u);

    Widget* numeric = root.findChild("numeric", false);
    EXPECT_TRUE(numeric->isVisible());
    EXPECT_TRUE(numeric->isIntermediate());
    EXPECT_TRUE(numeric->isReplaceable());

    Widget* debug = root.findChild("debug", false);
    EXPECT_FALSE(debug->isVisible());
    EXPECT_EQ(debug->getAnchor(), 0x122u);
    EXPECT_FALSE(debug->isHorizontalFlow());
    EXPECT_EQ(debug->getPreloadNames(), (std::vector<std::string>{"A", "B"}));

    Widget* odd = root.findChild("odd", false);
    EXPECT_EQ(odd->getAnchor(), 0x200u);
    EXPECT_EQ(odd->getColor(), 0xFFFFFFFFu);
    EXPECT_EQ(odd->getRotation().getDegrees(), 90.0f);
    EXPECT_EQ(odd->getScale(), ofPoint(2, 2, 0));
    EXPECT_EQ(odd->getXmlScale(), ofPoint(2, 2, 0));

    Widget* coloured = root.findChild("coloured", false);
    EXPECT_EQ(coloured->getColor(), 0x80FF0000u);
    EXPECT_EQ(coloured->getPivot(), ofPoint(3, 4, 0));
    coloured->setFrame(ofRectangle(1, 1, 50, 50)); // a pivot from XML stays
    EXPECT_EQ(coloured->getPivot(), ofPoint(3, 4, 0));

    Widget* clips = root.findChild("clips", false);
    EXPECT_EQ(clips->getClipMode(), Widget::kClipOff);
    EXPECT_EQ(clips->findChild("bounds", false)->getClipMode(), Widget::kClipBounds);
    Widget* rect = clips->findChild("rect", false);
    EXPECT_EQ(rect->getClipMode(), Widget::kClipRect);
    EXPECT_EQ(rect->getClipRect(), ofRectangle(1, 2, 3, 4));
    EXPECT_EQ(clips->findChild("screen", false)->getClipMode(), Widget::kClipScreen);
}

TEST(WidgetXml, Conditions)
{
    UiEnvironment env;
    env.application().createConfig();
    Config* config = env.application().getConfig();

    Widget without;
    without.loadXmlFile("test/conditions.xml");
    // "flagged" is missing here because the config has no "flag" yet. Such a condition decides
    // during the load whether the element becomes a widget at all.
    EXPECT_EQ(childNames(without), (std::vector<std::string>{"by_property", "holder", "literal"}));

    // Set before a second widget loads the same file, since the condition is read at load time.
    config->setString("flag", "1");
    Widget with;
    with.loadXmlFile("test/conditions.xml");
    EXPECT_NE(with.findChild("flagged", false), nullptr);

    // "show_if" is evaluated at each appearance, against the ancestors' properties.
    Widget* shown = with.findChild("shown_if_a", true);
    ASSERT_NE(shown, nullptr);
    // Still visible right after the load, though "mode" is not set: nothing evaluates "show_if"
    // before the first willAppear.
    EXPECT_TRUE(shown->isVisible());
    with.willAppear();
    EXPECT_FALSE(shown->isVisible());
    EXPECT_TRUE(with.findChild("literal", false)->isVisible());
    // Changing the property does not touch visibility by itself. The new value counts only when
    // willAppear runs again, so the check is made both before and after that call.
    with.set("mode", "a");
    EXPECT_FALSE(shown->isVisible());
    with.willAppear();
    EXPECT_TRUE(shown->isVisible());
}

TEST(WidgetXml, SymbolResolver)
{
    UiEnvironment env;
    env.application().createConfig();
    env.application().getConfig()->setString("k", "v");
    Widget parent, child;
    // The property is set on the parent while the resolver is bound to the child, so "$property.p"
    // gives "1" only if the lookup climbs to the ancestors.
    parent.set("p", "1");
    parent.addChild(&child, 0, false);
    WidgetXmlSymbolResolver bound(&child);
    // Has no widget to start from, so the same "$property.p" resolves to an empty string.
    WidgetXmlSymbolResolver unbound;
    struct Case {
        WidgetXmlSymbolResolver* resolver;
        const char* symbol;
        const char* value;
    } cases[] = {
        {&bound, "plain", "plain"}, {&bound, "$config.k", "v"}, {&bound, "$property.p", "1"},
        {&bound, "$property.none", ""}, {&unbound, "$property.p", ""}, {&bound, "$offers.doWeHaveOffers", "false"},
        {&bound, "$offers.other", ""}, {&bound, "$other.k", ""}, {&bound, "$device.noSuchQuery", ""},
    };
    // Text without a "$" comes back unchanged, while a symbol that cannot be resolved becomes an
    // empty string and not its own text. "$other.k" is empty although the config does hold "k",
    // because the prefix selects the source.
    for (const Case& c : cases)
        EXPECT_EQ(c.resolver->resolve(c.symbol), c.value) << c.symbol;
    // Both widgets are locals and child is destroyed first, so the link is undone while both still
    // exist.
    parent.removeChild(&child);
}

TEST(WidgetXml, MissingFilesStayMissingUntilThePurge)
{
    UiEnvironment env;
    Widget widget;
    StdoutCapture capture;
    widget.loadXmlFile("gen/later.xml");
    std::string log = capture.finish();
    EXPECT_NE(log.find("file: gen/later.xml is empty or there is no such file"), std::string::npos);
    EXPECT_FALSE(widget.isXmlLoaded());

    // The file now exists, yet the next load still fails: the earlier miss is remembered and the
    // disk is not consulted again.
    env.writeLayout("gen/later.xml", "<Widget width=\"12\"/>");
    widget.loadXmlFile("gen/later.xml");
    EXPECT_FALSE(widget.isXmlLoaded());

    // Drops the remembered miss, so the following load finds the file and applies its width of 12
    // to the widget itself.
    Widget::clearXmlCache();
    widget.loadXmlFile("gen/later.xml");
    EXPECT_TRUE(widget.isXmlLoaded());
    EXPECT_EQ(widget.getFrame().width, 12.0f);
}

TEST(WidgetXml, CachedParseFailuresStayFailures)
{
    UiEnvironment env;
    env.writeLayout("broken.xml", "<Widget><unclosed></Widget>");
    bool parsed = true;
    TiXmlDocument* first = XmlDocumentCache::getDocument(env.layoutPath("broken.xml"), parsed);
    EXPECT_FALSE(parsed);
    // Set back to true so that the false checked below must have been written by the second call,
    // not left over from the first.
    parsed = true;
    TiXmlDocument* second = XmlDocumentCache::getDocument(env.layoutPath("broken.xml"), parsed);
    // The same pointer shows that the second call was answered from the cache, which keeps the
    // failed document along with its failure.
    EXPECT_EQ(first, second);
    EXPECT_FALSE(parsed);

    Widget widget;
    StdoutCapture capture;
    widget.loadXmlFile("broken.xml");
    // A file that fails to parse is reported with the same message as a missing one.
    EXPECT_NE(capture.finish().find("is empty or there is no such file"), std::string::npos);

    // Files above the size bound are refused.
    env.writeLayout("huge.xml", "<Widget>" + std::string(XmlDocumentCache::kMaxFileBytes, ' ') + "</Widget>");
    // The markup is well formed; its tags add 17 bytes to kMaxFileBytes spaces, so only the size
    // can be the reason for refusal.
    XmlDocumentCache::getDocument(env.layoutPath("huge.xml"), parsed);
    EXPECT_FALSE(parsed);
}

TEST(WidgetXml, IncludeCyclesAreRefusedOnce)
{
    UiEnvironment env;
    {
        Widget widget;
        StdoutCapture capture;
        widget.loadXmlFile("test/cycle.xml");
        std::string log = capture.finish();
        EXPECT_EQ(countLines(log, "OF_ERROR"), 1u) << log;
        EXPECT_EQ(countLines(log, "includes itself"), 1u);
        // The element whose include is refused still becomes a widget, without children, and the
        // sibling after it is still read.
        EXPECT_EQ(childNames(widget), (std::vector<std::string>{"again", "after"}));
        EXPECT_TRUE(widget.findChild("again", false)->getChildren().empty());
        EXPECT_EQ(widget.getFrame(), ofRectangle(0, 0, 64, 32));
    }
    {
        Widget widget;
        StdoutCapture capture;
        widget.loadXmlFile("test/mutual_a.xml");
        std::string log = capture.finish();
        EXPECT_EQ(countLines(log, "OF_ERROR"), 1u) << log;
        Widget* toB = widget.findChild("to_b", false);
        ASSERT_NE(toB, nullptr);
        // The first file includes the second through "to_b", and the second includes the first
        // through "to_a", where the cycle is cut. Loading then carries on at both levels, so
        // "b_child" and "a_child" are present.
        EXPECT_EQ(childNames(*toB), (std::vector<std::string>{"to_a", "b_child"}));
        EXPECT_EQ(childNames(widget), (std::vector<std::string>{"to_b", "a_child"}));
    }
}

// The file's root element describes the loading widget itself, so n0 is root and n1 its first
// child. Of the 100 nested elements, n0 to n63 take effect, and the rest are dropped with a single
// error instead of one per level.
TEST(WidgetXml, DeepNestingStopsAtTheDepthBound)
{
    UiEnvironment env;
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "<Widget name=\"n" + std::to_string(i) + "\">";
    for (int i = 0; i < 100; ++i)
        text += "</Widget>";
    env.writeLayout("deep.xml", text);
    Widget root;
    StdoutCapture capture;
    root.loadXmlFile("deep.xml");
    std::string log = capture.finish();
    EXPECT_EQ(countLines(log, "OF_ERROR"), 1u) << log;
    int depth = 0;
    // Counts the steps down the chain of first children. Root is step 0, so 63 steps mean 64
    // levels.
    for (const Widget* w = &root; !w->getChildren().empty(); w = w->getChildren().front())
        ++depth;
    EXPECT_EQ(depth, 63);
}

TEST(WidgetXml, LazyFilesLoadAtAppearance)
{
    UiEnvironment env;
    Widget widget;
    // Only names the file; the children appear with willAppear.
    widget.setXmlFile("test/order.xml");
    EXPECT_TRUE(widget.getChildren().empty());
    widget.willAppear();
    EXPECT_EQ(widget.getChildren().size(), 4u);
    // Naming the same file again does not cause a reload, so the count stays at four.
    widget.setXmlFile("test/order.xml");
    widget.willAppear();
    EXPECT_EQ(widget.getChildren().size(), 4u);
    // Forces the next appearance to read the file again. The existing children are kept, so four
    // more make eight.
    widget.invalidateXml();
    widget.willAppear();
    EXPECT_EQ(widget.getChildren().size(), 8u);
}

TEST(WidgetXml, AnchorsFromTheFixture)
{
    UiEnvironment env;
    Widget root;
    root.loadXmlFile("test/anchors.xml");
    // Anchored frames are read only after an update, the root's first and then that of each direct
    // child.
    root.update(JTime::zero);
    for (Widget* child : root.getChildren())
        child->update(JTime::zero);
    auto frame = [&](const char* name) { return root.findChild(name, true)->getFrame(); };
    // The three are stacked: heights of 10, 20 and 30 put their tops at 0, 10 and 10 + 20 = 30.
    EXPECT_EQ(frame("v1"), ofRectangle(130, 0, 40, 10));
    EXPECT_EQ(frame("v2"), ofRectangle(130, 10, 40, 20));
    EXPECT_EQ(frame("v3"), ofRectangle(130, 30, 40, 30));
    EXPECT_EQ(frame("h1").y, 0.0f);
    EXPECT_EQ(frame("h1").x, 90.0f);
    EXPECT_EQ(frame("h3").x, 170.0f);
    EXPECT_EQ(frame("c40").x, 50.0f);
    EXPECT_EQ(frame("c60").x, 90.0f);
    // "snapped" lands on a whole pixel, where "smooth" keeps its half.
    EXPECT_EQ(frame("snapped").x, 25.0f);
    EXPECT_EQ(frame("smooth").x, 25.5f);
    EXPECT_EQ(frame("cv").x, 7.0f);
}

// However a layout file is named, a name that leaves the layout folder loads
// nothing (one log line), even when a file is there. A leading "/" names the
// folder's root, and the name after it must stay inside as well.
TEST(WidgetXml, LayoutFileNamesStayInsideTheLayoutFolder)
{
    UiEnvironment env;
    env.writeLayout("../x.xml", "<Widget width=\"12\"><Widget name=\"leak\"/></Widget>");
    env.writeLayout("inside.xml", "<Widget width=\"12\"><Widget name=\"ok\"/></Widget>");
    env.writeLayout("message_box/x.xml", "<Widget width=\"12\"><Widget name=\"box\"/></Widget>");
    // The log line of a name that loads nothing; none for one that loads.
    const std::string refused = " leaves the layout folder; refused";
    // An empty log does double duty: it also marks the name as one that must load.
    struct Case {
        const char* name;
        std::string log;
    };
    // One leading "/" is dropped, so "/etc/passwd" is looked up as "etc/passwd" inside the folder,
    // while "//etc/passwd" is refused. In "a/../../x.xml" the first ".." only cancels "a"; the
    // second one leaves the folder.
    const Case cases[] = {
        {"../x.xml", "../x.xml" + refused},
        {"//etc/passwd", "//etc/passwd" + refused},
        {"a/../../x.xml", "a/../../x.xml" + refused},
        {"/../x.xml", "/../x.xml" + refused},
        {"/a/../../x.xml", "/a/../../x.xml" + refused},
        // Inside the folder, where there is no such file.
        {"/etc/passwd", "file: etc/passwd is empty or there is no such file"},
        {"inside.xml", ""},
        {"/inside.xml", ""},
        {"/message_box/x.xml", ""},
        {"message_box/x.xml", ""},
    };
    for (const Case& c : cases) {
        const bool loads = c.log.empty();
        Widget widget;
        widget.setXmlFile(c.name);
        // Starts after setXmlFile, so the newline count below covers only what willAppear prints.
        StdoutCapture capture;
        widget.willAppear();
        std::string log = capture.finish();
        EXPECT_EQ(widget.isXmlLoaded(), loads) << c.name;
        EXPECT_EQ(widget.getChildren().empty(), !loads) << c.name;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), loads ? 0 : 1) << c.name << ": " << log;
        if (!loads) {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        }
        // Completes the appearance begun by willAppear before the widget goes out of scope at the
        // end of the pass.
        widget.willDisappear();
        widget.didDisappear();
    }

    // A layouts file naming a screen file outside the folder registers nothing.
    LayoutManager manager;
    StdoutCapture capture;
    manager.loadLayoutsText("<Layouts><Layout name=\"Out\" xml=\"../../x.xml\"/></Layouts>", "layouts.xml");
    std::string log = capture.finish();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    // A name that was never registered gives null, which shows that the refused entry left nothing
    // behind.
    EXPECT_EQ(manager.acquireLayout("Out"), nullptr);
}
