// The element slot beyond its decorations: a refresh with its own element, a
// slot without a container, the drag threshold and the fill event.
#include "../menus/MenusTestSupport.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "modes/ElementSlot.h"
#include "screens/ElementWidget.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

namespace {

// Turns slot events into short lines that tests compare as a list. A drag becomes "dragged widget"
// or "dragged none", depending on whether it carries a widget; other slot events give their text,
// or "?" without one.
class SlotEvents : public EventListener {
public:
    SlotEvents()
    {
        subscribe(kEventElementSlot);
        subscribe(kEventElementSlotDragged);
    }
    bool onEvent(const Event& event) override
    {
        if (event.name == kEventElementSlotDragged)
            lines.push_back(std::string("dragged ") + (event.data.object<Widget>() != nullptr ? "widget" : "none"));
        else
            lines.push_back(event.data.text() != nullptr ? event.data.text() : "?");
        return false;
    }
    // Empties the record while returning it, so each expectation covers just the events since the
    // previous `take()`.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

class ElementSlotDragAndFillTest : public ::testing::Test {
protected:
    // The returned slot belongs to `root`, and the next call replaces `root`, so a slot from an
    // earlier `show()` must not be used again. `withContainer` false leaves out the "element"
    // child that would hold the slot's widget.
    ElementSlot* show(const std::string& slotAttributes, bool withContainer = true)
    {
        // A file per slot: layouts are cached by name.
        const std::string file = "slot" + std::to_string(++shown_) + ".xml";
        bench.env.writeLayout(file, "<Widget width=\"200\" height=\"200\"><ElementSlot name=\"slot\" x=\"10\" "
                                          "y=\"20\" width=\"60\" height=\"60\" " +
                                              slotAttributes + "><Widget name=\"frame\"/>" +
                                              (withContainer ? "<Widget name=\"element\" width=\"50\" height=\"40\"/>"
                                                             : "") +
                                              "<Text name=\"caption\"/></ElementSlot></Widget>");
        root = std::make_unique<Widget>();
        root->setXmlFile(file);
        root->willAppear();
        // Drops the events of the first appearance, so tests start with an empty record.
        events.take();
        return root->findChildAs<ElementSlot>("slot", true);
    }
    // The document lives only for the duration of this call, so its content has to be read while
    // the event is being handled.
    void fill(const std::string& event, const std::string& json)
    {
        Json document(json);
        sendNamedEvent(event, EventValue(), EventValue(&document));
    }
    // Null both for an empty slot and for a held widget of another type.
    ElementWidget* shownElement(ElementSlot* slot) { return dynamic_cast<ElementWidget*>(slot->getElement()); }

    // The bench comes first so that it outlives the listener and the widget tree, which are
    // destroyed before it.
    menustest::Bench bench;
    SlotEvents events;
    std::unique_ptr<Widget> root;

private:
    int shown_ = 0;
};

TEST_F(ElementSlotDragAndFillTest, OwnershipOfTheElement)
{
    ElementSlot* slot = show("");
    auto* first = new Widget("first");
    slot->setElement(first);
    // The link turns null when the widget is destroyed, so the test can observe deletion without
    // touching the raw pointer.
    WeakRef<Widget> firstLink(first);
    // Its own element again: kept, shown again and announced.
    slot->setElement(first);
    // Must stop the test on failure, since the lines below use `first`.
    ASSERT_TRUE(firstLink);
    EXPECT_EQ(slot->getElement(), first);
    EXPECT_EQ(first->getParent(), slot->findChild("element", true));
    EXPECT_EQ(events.take(), (Lines{"add", "add"}));
    slot->setElement(new Widget("second"));
    EXPECT_FALSE(firstLink);
    EXPECT_EQ(events.take(), (Lines{"add"}));

    // Each appearance empties the slot.
    root->willDisappear();
    root->didDisappear();
    root->willAppear();
    EXPECT_TRUE(slot->isEmpty());
    EXPECT_EQ(events.take(), (Lines{"remove"}));

    // Without a container the slot can neither show nor keep a widget.
    ElementSlot* bare = show("", false);
    auto* orphan = new Widget("orphan");
    WeakRef<Widget> orphanLink(orphan);
    bare->setElement(orphan);
    EXPECT_FALSE(orphanLink);
    EXPECT_TRUE(bare->isEmpty());
}

TEST_F(ElementSlotDragAndFillTest, ADragStartsBeyondFourUnitsOnce)
{
    // Touch points are in the parent's coordinates: the slot covers x 10 to 70 and y 20 to 80, so
    // (40, 50) is its centre.
    ElementSlot* slot = show("");
    // An empty slot arms nothing.
    slot->touchDown(ofPoint(40, 50));
    slot->touchMoved(ofPoint(60, 50));
    EXPECT_TRUE(events.take().empty());

    slot->setElement(new Widget("held"));
    events.take();
    struct Case {
        ofPoint down;
        ofPoint move;
        Lines expected;
    };
    // The threshold is exclusive: a move of exactly 4 does nothing, 4.01 starts a drag, and the
    // vertical direction counts too. The last case moves 20 units and still yields nothing,
    // because the press itself did not arm.
    const Case cases[] = {
        {{40, 50}, {44, 50}, {}},
        {{40, 50}, {44.01f, 50}, {"dragged widget"}},
        {{40, 50}, {40, 54.5f}, {"dragged widget"}},
        // On the slot's edge (its left side in the parent is x = 10): not armed.
        {{10, 50}, {30, 50}, {}},
    };
    for (const Case& c : cases) {
        slot->touchDown(c.down);
        slot->touchMoved(c.move);
        slot->touchUp(c.move);
        EXPECT_EQ(events.take(), c.expected) << c.down.x << "," << c.down.y << " -> " << c.move.x << "," << c.move.y;
    }
    // Once per touch.
    slot->touchDown(ofPoint(40, 50));
    // Both moves are beyond the threshold, 10 and 20 units from the press, yet one event is
    // expected.
    slot->touchMoved(ofPoint(50, 50));
    slot->touchMoved(ofPoint(60, 50));
    EXPECT_EQ(events.take(), (Lines{"dragged widget"}));
    // A touch-up disarms.
    slot->touchDown(ofPoint(40, 50));
    slot->touchUp(ofPoint(40, 50));
    slot->touchMoved(ofPoint(60, 50));
    EXPECT_TRUE(events.take().empty());
}

TEST_F(ElementSlotDragAndFillTest, TheFillEventDescribesTheElement)
{
    ElementSlot* slot = show("event=\"fill_me\"");
    struct Case {
        const char* json;
        const char* name;
        ElementBorderStyle style;
        float width;
    };
    ElementWidget plain;
    // Measured on a fresh widget, so the cases do not depend on a particular default size.
    const float ownWidth = plain.getBounds().width;
    // The frame "final" maps to style 4, "ghost" to 5 and a missing frame to 0. A boolean true
    // `slotSize` takes the container's width of 50, not the slot's 60; the string "true" is
    // ignored and the element keeps its own width. A description without "element" still puts in a
    // widget with an empty name.
    const Case cases[] = {
        {R"({"element": {"name": "Fire", "frame": "final"}})", "Fire", ElementBorderStyle(4), ownWidth},
        {R"({"element": {"name": "Water", "frame": "ghost", "size": {"slotSize": true}}})", "Water",
         ElementBorderStyle(5), 50.0f},
        {R"({"element": {"name": "Water", "size": {"slotSize": "true"}}})", "Water", ElementBorderStyle(0), ownWidth},
        {R"({"element": {"name": "Fire", "size": {"slotSize": false}}})", "Fire", ElementBorderStyle(0), ownWidth},
        {R"({"other": 1})", "", ElementBorderStyle(0), ownWidth},
    };
    // The cases share one slot, so from the second on each fill replaces the element before it;
    // even then a single "add" is announced and no "remove".
    for (const Case& c : cases) {
        fill("fill_me", c.json);
        ElementWidget* element = shownElement(slot);
        ASSERT_NE(element, nullptr) << c.json;
        EXPECT_EQ(element->getElementName(), c.name) << c.json;
        EXPECT_EQ(element->getBorderStyle(), c.style) << c.json;
        EXPECT_FLOAT_EQ(element->getBounds().width, c.width) << c.json;
        EXPECT_EQ(events.take(), (Lines{"add"})) << c.json;
    }
    fill("fill_me", R"({"element": {"name": "Fire"}, "text": {"id": "caption", "msg": "FIRE_KEY"}})");
    EXPECT_EQ(slot->findChildAs<Label>("caption", true)->getText(), "FIRE_KEY");
    EXPECT_EQ(events.take(), (Lines{"add"}));
    std::string dump;
    slot->describe(dump);
    EXPECT_EQ(dump, " empty=0 element=Fire");
    // An empty description and other events change nothing.
    fill("fill_me", "{}");
    fill("other_event", R"({"element": {"name": "Water"}})");
    EXPECT_TRUE(events.take().empty());

    // A slot without an event name listens to nothing.
    ElementSlot* deaf = show("");
    fill("", R"({"element": {"name": "Water"}})");
    fill("fill_me", R"({"element": {"name": "Water"}})");
    EXPECT_TRUE(deaf->isEmpty());
}

} // namespace
