#include "screens/ReactionLogItem.h"

#include "screens/ElementImage.h"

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
    frame.width = right;
    setFrame(frame);
}

void ReactionLogItem::setElementImage(Widget* slot, const std::string& element)
{
    if (slot == nullptr)
        return;
    auto* picture = new ElementImage(element, std::string());
    picture->setOwnedByParent(true);
    slot->addChild(picture, 0, true);
}
