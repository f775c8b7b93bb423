/*
 * Lets list pictures be dragged or tapped into artifact slots. The first move hides the picture
 * and starts a copy, which the base class carries and drops; a touch that ends with no copy in
 * flight fills the first empty slot instead. Slot events then refresh the submit and reset
 * buttons.
 */
#include "modes/ArtifactsLandscapeLayout.h"

#include "core/Event.h"
#include "model/LogicElementInfo.h"
#include "modes/ElementSlot.h"
#include "screens/ElementImage.h"

ArtifactsLandscapeLayout::ArtifactsLandscapeLayout() = default;

ArtifactsLandscapeLayout::~ArtifactsLandscapeLayout()
{
    endLiveness();
}

void ArtifactsLandscapeLayout::willAppear()
{
    ArtifactsLayout::willAppear();
    subscribe("event_hint_use");
}

ElementImage* ArtifactsLandscapeLayout::makeSlotDragCopy(BaseElementImage* image)
{
    if (LogicElementInfo* record = image->getElement())
        return new ElementImage(record, record->getName());
    // A slot filled by name alone drags by name.
    return new ElementImage(image->getElementName(), image->getName());
}

bool ArtifactsLandscapeLayout::onEvent(const Event& event)
{
    if (event.name == "event_element_slot") {
        auto* slot = dynamic_cast<ElementSlot*>(event.sender.object<Widget>());
        const char* text = event.data.text();
        BaseElementImage* source = getDragSource();
        // An event that carries "add", or arrives with no drag source, skips the filling and just
        // refreshes the buttons.
        if ((text == nullptr || std::string(text) != "add") && slot != nullptr && source != nullptr) {
            fillSlotFrom(slot, source);
            // The list picture is never left hidden.
            source->setVisible(true);
            releaseDragSource();
        }
        updateSubmitButton();
        updateResetButton();
        return false;
    }
    if (event.name == "event_hint_use") {
        changePane({"back"});
        return false;
    }
    return onCommonEvent(event);
}

void ArtifactsLandscapeLayout::elementTouchDown(BaseElementImage* picture, const ofPoint& /*point*/)
{
    if (picture != nullptr && picture == getDragSource())
        releaseDragSource();
}

void ArtifactsLandscapeLayout::elementTouchMoved(BaseElementImage* picture, const ofPoint& /*point*/)
{
    // One source at a time: further moves of the same touch must not replace the copy already
    // under way.
    if (picture == nullptr || getDragSource() != nullptr)
        return;
    LogicElementInfo* record = picture->getElement();
    if (record == nullptr)
        return;
    discardDragCopy();
    setDragSource(picture);
    startDrag(new ElementImage(record, record->getName()));
    picture->setVisible(false);
}

void ArtifactsLandscapeLayout::elementTouchUp(BaseElementImage* picture, const ofPoint& point)
{
    // A live copy means the touch is a drag, which the base touchUp finishes. A point with both
    // coordinates negative is not taken as a tap, while (-1, 5) still is.
    if (picture == nullptr || getDragCopy() != nullptr || (point.x < 0.0f && point.y < 0.0f))
        return;
    ElementSlot* target = firstEmptySlot();
    if (target == nullptr)
        return;
    if (getDragSource() != nullptr)
        releaseDragSource();
    fillSlotFrom(target, picture);
}
