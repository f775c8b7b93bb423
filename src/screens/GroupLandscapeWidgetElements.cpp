/*
 * Fills one element page from the group's name and element list, and later measures a dragged
 * widget against the pictures it placed. Arranging starts from a cleared page, then adds the group
 * button, the sketch and one item per slot, and finally records what is displayed. The placed
 * items are the shared state: the drop search walks that same list, so an item that is not
 * registered there can't be a target.
 */
#include "screens/GroupLandscapeWidgetElements.h"

#include "screens/BaseGroupLandscapeGameWidget.h"
#include "screens/ElementImage.h"
#include "screens/GroupImage.h"
#include "ui/JImage.h"
#include "graphics/ScreenScaler.h"

#include <string>

void GroupLandscapeWidgetElements::arrangeChildren()
{
    Widget::arrangeChildren();
    clearPage();
    const std::string group = getGroupName();
    const ElementList elements = getElementList();

    // The button goes inside the placeholder and takes its bounds, so its frame is in the
    // placeholder's own coordinates. The placeholder is first put back to its layout frame, which
    // decides that size.
    if (Widget* placeholder = findChild("group_placeholder", true)) {
        placeholder->setFrame(placeholder->getXmlFrame());
        auto* button = new GroupImage(group, "group");
        button->willAppear();
        placeholder->addChild(button, 0, true);
        button->setFrame(placeholder->getBounds());
        button->setDelegate(this);
        setGroupButton(button);
    }
    loadSketch();

    Widget* slots = findChild("elements_placeholder", true);
    Widget* frame = findChild("group_frame", false);
    auto* empty = findChildAs<JImage>("empty", true);
    if (frame != nullptr) {
        frame->setFrame(frame->getXmlFrame());
        // A layout that gives the frame no width leaves its size to its children.
        if (frame->getFrame().width == 0.0f)
            frame->fitToChildren(false);
    }
    if (slots != nullptr) {
        BaseGroupLandscapeGameWidget* owner = getOwner();
        // Slots are matched by name: element 0 goes to the child "0", element 1 to "1". The first
        // missing number ends the loop, so a gap in the layout drops every later element, not just
        // one.
        for (size_t index = 0; index < elements.size(); ++index) {
            const std::string number = std::to_string(index);
            Widget* slot = slots->findChild(number, true);
            if (slot == nullptr)
                break;
            Game::ElementInfo* element = elements[index];
            Widget* item = nullptr;
            if (element->isOpened()) {
                // The index is part of the name, so "water" at index 3 becomes "water3".
                auto* picture = new ElementImage(element, element->getName() + number);
                picture->update(JTime::zero);
                picture->fitToChildren(false);
                picture->setDelegate(owner);
                item = picture;
            } else {
                auto* blank = new JImage("empty" + number);
                blank->setAutoSize(true);
                if (empty != nullptr)
                    blank->setImage(empty->getImage());
                item = blank;
            }
            item->willAppear();
            item->didAppear();
            slot->addChild(item, 0, true);
            addPlacedItem(item);
            item->setPosition(0.0f, 0.0f);
            const ofRectangle bounds = slot->getBounds();
            const ofRectangle own = item->getFrame();
            // An item is only ever shrunk to the slot; a smaller one keeps its size at the slot's
            // origin.
            if (own.width > bounds.width || own.height > bounds.height)
                item->setFrame(bounds);
        }
    }
    setDisplayedContent(group, elements);
}

// Picks the visible element picture with the largest overlap in absolute area; the blank images of
// unopened elements fail the cast and are skipped. The result is null, with a fraction of 0, when
// nothing overlaps.
BaseElementImage* GroupLandscapeWidgetElements::findDropTarget(Widget* dragged, float& fraction)
{
    fraction = 0.0f;
    Widget* slots = findChild("elements_placeholder", true);
    if (dragged == nullptr || slots == nullptr)
        return nullptr;
    const ofRectangle draggedBounds = dragged->getBounds();
    // Both rectangles have to be in the coordinates of the slots widget before they can be
    // intersected, so the dragged origin goes there by way of this page.
    ofPoint inPage = convertPointFrom(dragged, ofPoint(0.0f, 0.0f));
    ofPoint inSlots = convertPointTo(slots, inPage);
    const ofRectangle draggedRect(inSlots.x, inSlots.y, draggedBounds.width, draggedBounds.height);
    BaseElementImage* best = nullptr;
    float bestArea = 0.0f;
    for (Widget* item : getPlacedItems()) {
        auto* picture = dynamic_cast<ElementImage*>(item);
        if (picture == nullptr || !picture->isVisible())
            continue;
        const ofRectangle bounds = picture->getBounds();
        const ofPoint origin = picture->convertPointTo(slots, ofPoint(bounds.x, bounds.y));
        const ofRectangle rect(origin.x, origin.y, bounds.width, bounds.height);
        const ofRectangle overlap = intersectRects(rect, draggedRect);
        const float area = overlap.width * overlap.height;
        // The strict comparison keeps the earlier picture on a tie. The fraction is relative to
        // the target, not to the dragged widget: an overlap of 40 by 50 on a 100 by 100 picture
        // gives 2000 / 10000 = 0.2.
        if (area > bestArea) {
            bestArea = area;
            best = picture;
            const float own = rect.width * rect.height;
            fraction = own > 0.0f ? area / own : 0.0f;
        }
    }
    return best;
}
