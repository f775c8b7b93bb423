// The least element slot: its decorations follow its content, it owns and
// replaces its element, "clear" and "click", and each appearance empties it.
#include "MenusTestSupport.h"

#include "modes/ElementSlot.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

class ElementSlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench.env.writeLayout("slot.xml", "<Widget width=\"100\" height=\"100\">"
                                          "<ElementSlot name=\"slot\" width=\"60\" height=\"60\">"
                                          "<Widget name=\"frame\"/><Widget name=\"element\"/>"
                                          "<Button name=\"clear\"/><Button name=\"click\"/></ElementSlot></Widget>");
        root.setXmlFile("slot.xml");
        // The slot is looked up only after this call, because the layout named above is loaded
        // when the root appears.
        root.willAppear();
        slot = root.findChildAs<ElementSlot>("slot", true);
    }
    bool shown(const char* name) { return slot->findChild(name, true)->isVisible(); }
    // The slot's announcements since the last look, as "event_element_slot DATA" lines end.
    Calls announced()
    {
        Calls out;
        // Keeps lines that begin with the slot's event name and cuts them after the last space, so
        // a line ending in "add" gives "add". The whole trace is cleared afterwards, including
        // events of other kinds.
        for (const std::string& line : bench.trace("event"))
            if (line.rfind("event_element_slot ", 0) == 0)
                out.push_back(line.substr(line.rfind(' ') + 1));
        bench.clearTrace();
        return out;
    }

    menustest::Bench bench;
    Widget root;
    ElementSlot* slot = nullptr;
};

TEST_F(ElementSlotTest, ContentSwitchesTheDecorationsAndIsOwned)
{
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->isEmpty());
    EXPECT_TRUE(shown("frame") && shown("click"));
    EXPECT_FALSE(shown("element") || shown("clear"));
    // Throws away what the first appearance announced, so the later comparisons see only the calls
    // of this test.
    announced();

    auto* first = new Widget("first");
    slot->setElement(first);
    EXPECT_EQ(slot->getElement(), first);
    // The content hangs below the "element" child and not directly below the slot.
    EXPECT_EQ(first->getParent(), slot->findChild("element", true));
    EXPECT_TRUE(shown("element") && shown("clear"));
    EXPECT_FALSE(shown("frame") || shown("click"));
    WeakRef<Widget> firstLink(first);
    slot->setElement(new Widget("second"));
    // The slot owns its content: setting the second widget deleted the first, so the weak
    // reference reads as empty.
    EXPECT_FALSE(firstLink);
    // Replacing the content announces only another "add", without a "remove" for the old widget.
    EXPECT_EQ(announced(), (Calls{"add", "add"}));

    slot->findChildAs<JButton>("clear", true)->performClick();
    EXPECT_TRUE(slot->isEmpty());
    slot->findChildAs<JButton>("click", true)->performClick();
    EXPECT_EQ(announced(), (Calls{"remove", "click"}));

    slot->setElement(new Widget("third"));
    std::string described;
    slot->describe(described);
    EXPECT_EQ(described, " empty=0 element=third");
    // The slot is still filled when the root leaves, so finding it empty afterwards shows that
    // reappearing cleared it.
    root.willDisappear();
    root.didDisappear();
    root.willAppear();
    EXPECT_TRUE(slot->isEmpty());
}

} // namespace
