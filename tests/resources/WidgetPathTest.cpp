/*
 * Tests splitPath(), which cuts a path into components, and findWidgetByPath(), which follows them
 * from a start widget through a small tree. A path that leads nowhere gives null.
 */
#include "ui/WidgetPath.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

namespace {

// The parent owns the new widget, so the tests delete nothing and use the returned pointer only
// while the tree lives.
Widget* addNamed(Widget& parent, const char* name)
{
    auto* widget = new Widget(name);
    widget->setOwnedByParent(true);
    parent.addChild(widget, 0, false);
    return widget;
}

} // namespace

TEST(WidgetPath, SplitTrimsAndDropsEmptyComponents)
{
    EXPECT_EQ(splitPath(" a / b "), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(splitPath("//a//\tb/ /"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(splitPath("///").empty());
    EXPECT_TRUE(splitPath("").empty());
}

TEST(WidgetPath, FindWalksTheTree)
{
    // screen - toolbar - box - cinema
    //        \ panel - other
    Widget screen("screen");
    Widget* toolbar = addNamed(screen, "toolbar");
    Widget* box = addNamed(*toolbar, "box");
    Widget* cinema = addNamed(*box, "cinema");
    Widget* panel = addNamed(screen, "panel");
    Widget* other = addNamed(*panel, "other");
    Widget lonely("lonely");
    Widget* lonelyChild = addNamed(lonely, "child");

    // A plain name matches direct children only, so "toolbar/cinema" fails, while "*" lets the
    // next name lie deeper, here below box. "root" goes to the topmost widget from any start, ".."
    // stays put at a widget without a parent, and "/" has no components and finds nothing.
    struct Case {
        const char* path;
        Widget* start;
        Widget* expected;
    } cases[] = {
        {"root/*/toolbar/*/cinema", other, cinema},
        {"root/*/toolbar/*/cinema", &screen, cinema},
        {"toolbar/cinema", &screen, nullptr},
        {"toolbar/*/cinema", &screen, cinema},
        {" toolbar / box ", &screen, box},
        {"../panel/other", toolbar, other},
        {"../child", &lonely, lonelyChild},
        {"..", &lonely, &lonely},
        {"toolbar/*", &screen, toolbar},
        {"/", &screen, nullptr},
        {"missing/box", &screen, nullptr},
        {"root", cinema, &screen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findWidgetByPath(splitPath(c.path), c.start), c.expected) << c.path;
    EXPECT_EQ(findWidgetByPath(splitPath("toolbar"), nullptr), nullptr);
}
