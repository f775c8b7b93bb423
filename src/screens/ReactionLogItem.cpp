/*
 * Fills one row of the reaction log with pictures of a reaction's elements. setReaction() empties
 * the slots, puts the source and result names into the numbered slots in one running count, then
 * sizes the row: as wide as the last filled result slot reaches, as high as rowHeight() finds
 * necessary. The order matters, because rowHeight() measures the pictures that setElementImage()
 * has just added.
 */
#include "screens/ReactionLogItem.h"

#include "screens/ElementImage.h"
#include "ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Each direct child "1" to "5" loses its children.
void clearReactionSlots(Widget& item)
{
    for (int k = 1; k <= 5; ++k) {
        if (Widget* slot = item.findChild(std::to_string(k), false))
            slot->removeAllChildren();
    }
}

} // namespace

void ReactionLogItem::clearSlots()
{
    clearReactionSlots(*this);
    reaction_ = LogicReactionInfo();
}

void ReactionLogItem::setReaction(const LogicReactionInfo& reaction)
{
    clearSlots();
    reaction_ = reaction;
    // The count runs on from the sources into the results: with two sources and one result, the
    // sources take "1" and "2" and the result "3". A missing slot still uses up its number.
    int k = 1;
    for (const std::string& name : reaction_.getSources().getNames()) {
        if (Widget* slot = findChild(std::to_string(k), true)) {
            slot->setVisible(true);
            setElementImage(slot, name);
        }
        ++k;
    }
    float right = 0.0f;
    for (const std::string& name : reaction_.getResults().getNames()) {
        if (Widget* slot = findChild(std::to_string(k), true)) {
            setElementImage(slot, name);
            slot->setVisible(true);
            right = slot->getFrame().x + slot->getFrame().width;
        }
        ++k;
    }
    willAppear();
    ofRectangle frame = getFrame();
    // Taken once, before the first setFrame() below changes the height; later fills would
    // otherwise start from a row that is already stretched.
    if (layoutHeight_ < 0.0f)
        layoutHeight_ = frame.height;
    frame.width = right;
    frame.height = rowHeight();
    setFrame(frame);
}

float ReactionLogItem::rowHeight()
{
    // The room the layout leaves below its slots stays below the lowest tile
    // or name: a name that hangs below its tile or wraps makes the row
    // taller, so that it stays beside its own tile, clear of the next row.
    float slotsBottom = 0.0f;
    float lowest = 0.0f;
    for (int k = 1; k <= 5; ++k) {
        Widget* slot = findChild(std::to_string(k), true);
        if (slot == nullptr)
            continue;
        const ofRectangle at = slot->getFrame();
        slotsBottom = std::max(slotsBottom, at.y + at.height);
        // A hidden slot counts towards the bottom of the slots but not towards the lowest picture.
        if (!slot->isVisible())
            continue;
        for (const Widget* child : slot->getChildren()) {
            const auto* picture = dynamic_cast<const ElementImage*>(child);
            if (picture == nullptr)
                continue;
            const ofRectangle tile = picture->getFrame();
            lowest = std::max(lowest, at.y + tile.y + tile.height);
            ofRectangle caption;
            if (picture->getCaptionBlock(caption))
                lowest = std::max(lowest, at.y + tile.y + caption.y + caption.height);
        }
    }
    // With a layout height of 90 and slots ending at 80, a caption ending at 95.5 gives 95.5 + 10
    // = 105.5, rounded up to 106; one ending at 75 leaves the row at 90.
    if (lowest <= slotsBottom)
        return layoutHeight_;
    return std::ceil(lowest + std::max(0.0f, layoutHeight_ - slotsBottom));
}

void ReactionLogItem::setElementImage(Widget* slot, const std::string& element)
{
    if (slot == nullptr)
        return;
    auto* picture = new ElementImage(element, std::string());
    picture->setOwnedByParent(true);
    slot->addChild(picture, 0, true);
}
