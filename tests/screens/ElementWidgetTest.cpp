// The element picture placed by layouts: its attributes, border styles by
// name, the hidden caption and the name taken from a message list.
#include "ScreensTestSupport.h"

#include "core/MessageQueue.h"
#include "support/DrawRecorder.h"
#include "screens/ElementWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Loads element widgets from small layout files written on the spot and checks what their
// attributes do to style, name and caption. One helper counts the text runs of a single draw, the
// other writes a layout, loads it into a root and hands back the new widget. Names from a message
// list are taken only when the root appears, so those checks call willAppear first.
int captionRuns(ElementWidget& widget)
{
    DrawRecorder recorder;
    widget.draw();
    return static_cast<int>(recorder.ofKind(DrawRecorder::Kind::String).size());
}

// The counter gives every file and widget a new name, so the search finds the widget just loaded
// even when the root already holds others. The result is null if no such child of this type
// exists.
ElementWidget* load(ScreensEnvironment& env, Widget& root, const std::string& attributes)
{
    static int files = 0;
    std::string name = "pic" + std::to_string(++files);
    env.writeLayout(name + ".xml", "<Widget><ElementWidget name=\"" + name + "\" " + attributes + "/></Widget>");
    root.loadXmlFile(name + ".xml");
    return dynamic_cast<ElementWidget*>(root.findChild(name, false));
}

} // namespace

TEST(ElementWidget, BorderStylesByName)
{
    struct Case {
        const char* name;
        int style;
    };
    // Matching is case-sensitive, and a name that is not known, the empty one included, gives 0.
    const Case cases[] = {{"solid", 2}, {"noPair", 3}, {"final", 4}, {"ghost", 5}, {"transparency", 7},
                          {"Solid", 0}, {"", 0},       {"shadow", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ElementWidget::borderStyleByName(c.name), c.style) << c.name;

    ScreensEnvironment env;
    Widget root;
    ElementWidget* ghost = load(env, root, "element=\"Water\" frame=\"ghost\"");
    EXPECT_EQ(static_cast<int>(ghost->getBorderStyle()), 5);
    ElementWidget* other = load(env, root, "frame=\"Solid\"");
    EXPECT_EQ(static_cast<int>(other->getBorderStyle()), 0);
    // Without "frame" the style stays what the picture had.
    ElementWidget made;
    ElementWidget* plain = load(env, root, "element=\"Water\"");
    EXPECT_EQ(plain->getBorderStyle(), made.getBorderStyle());
}

TEST(ElementWidget, NameFromXmlAndCaptionSwitch)
{
    ScreensEnvironment env;
    env.addFont("element", 20);
    Widget root;
    ElementWidget* shown = load(env, root, "element=\"Water\" frame=\"solid\" show_name=\"1\"");
    EXPECT_EQ(shown->getElementName(), "Water");
    root.willAppear();
    std::string line;
    shown->describe(line);
    EXPECT_EQ(line, " element=Water style=2");
    EXPECT_EQ(shown->getCaptionText(), "Water");
    // The count of the first draw is dropped; the check looks at a repeated draw.
    captionRuns(*shown);
    EXPECT_GT(captionRuns(*shown), 0);

    Widget other;
    ElementWidget* hidden = load(env, other, "element=\"Water\" show_name=\"0\"");
    other.willAppear();
    EXPECT_FALSE(hidden->isShowName());
    captionRuns(*hidden);
    EXPECT_EQ(captionRuns(*hidden), 0);

    // By name from code: stored and shown at once.
    ElementWidget code("code");
    EXPECT_EQ(code.getName(), "code");
    code.setElement("Fire");
    EXPECT_EQ(code.getCaptionText(), "Fire");
    // This changes the stored name alone: the caption keeps "Fire" until setElement is called.
    code.setElementName("Water");
    EXPECT_EQ(code.getElementName(), "Water");
    EXPECT_EQ(code.getCaptionText(), "Fire");
    code.setElement("Water");
    EXPECT_EQ(code.getCaptionText(), "Water");
}

TEST(ElementWidget, QueuedNameIsTakenAtAppearance)
{
    ScreensEnvironment env;
    MessageQueue& queue = env.application().getMessageQueue();
    queue.addMessage("k", "Fire");
    queue.addMessage("other", "Water");
    Widget root;
    ElementWidget* queued = load(env, root, "element=\"Water\" queue_key=\"k\"");
    ElementWidget* plain = load(env, root, "element=\"Water\"");
    root.willAppear();
    EXPECT_EQ(queued->getElementName(), "Fire");
    EXPECT_EQ(queued->getCaptionText(), "Fire");
    // The first appearance used up the message, so the second finds none and must keep the name
    // already taken, not fall back to "Water" from the layout.
    root.willAppear();
    EXPECT_EQ(queued->getElementName(), "Fire");
    EXPECT_EQ(plain->getElementName(), "Water");
    EXPECT_TRUE(queue.hasMessage("other"));
    EXPECT_FALSE(queue.hasMessage("k"));
}
