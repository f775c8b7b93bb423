/*
 * Runs an artifacts screen where choosing a slot and choosing an element are two separate taps. A
 * slot's "click" event stores the slot in targetSlot_ and opens the alphabet; the next element
 * tapped arrives in elementTouchUp, which fills the stored slot, closes the alphabet and forgets
 * the slot. The hint panel is a second overlay, and whether it is open is not stored but read from
 * its having a parent. Events and commands that are not handled here go on to the base class.
 */
#include "modes/ArtifactsPortraitLayout.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "graphics/ScreenScaler.h"
#include "modes/ElementSlot.h"
#include "screens/ElementImage.h"
#include "screens/HintDialog.h"

namespace artifacts_portrait_detail {

void sendPlay(Widget* sender, const char* name)
{
    static const std::vector<std::string> kPlay{"play"};
    sendNamedEvent(name, EventValue(sender), EventValue(kPlay));
}

} // namespace artifacts_portrait_detail

ArtifactsPortraitLayout::ArtifactsPortraitLayout() : hintPanel_(new HintDialog(kHintPanelFile)) {}

ArtifactsPortraitLayout::~ArtifactsPortraitLayout()
{
    // While closed, the panel has no parent that could delete it, so the screen does. With the
    // pointer cleared, isHintPanelShown answers false from here on.
    delete hintPanel_;
    hintPanel_ = nullptr;
    endLiveness();
}

ElementSlot* ArtifactsPortraitLayout::getTargetSlot() const
{
    // Null when no slot is chosen, and also when the chosen widget is gone, since the reference is
    // weak.
    return dynamic_cast<ElementSlot*>(targetSlot_.get());
}

bool ArtifactsPortraitLayout::isHintPanelShown() const
{
    return hintPanel_ != nullptr && hintPanel_->getParent() != nullptr;
}

void ArtifactsPortraitLayout::willAppear()
{
    ArtifactsLayout::willAppear();
    // A slot chosen during an earlier showing must not receive the next tapped element.
    targetSlot_.reset();
    subscribe("event_hint_use");
    subscribe("event_artifacts_show_alphabet");
}

ElementImage* ArtifactsPortraitLayout::makeSlotDragCopy(BaseElementImage* image)
{
    return new ElementImage(image->getElementName(), image->getName());
}

bool ArtifactsPortraitLayout::onEvent(const Event& event)
{
    // Slots send this event for "add" and "remove" too; those only refresh the two buttons.
    if (event.name == "event_element_slot") {
        auto* slot = dynamic_cast<ElementSlot*>(event.sender.object<Widget>());
        const char* text = event.data.text();
        if (slot != nullptr && text != nullptr && std::string(text) == "click") {
            showAlphabet();
            // Stored after showAlphabet, which picks the first empty slot when there is no target;
            // the clicked slot has to win over that choice.
            targetSlot_.reset(slot);
        }
        updateSubmitButton();
        updateResetButton();
        return false;
    }
    if (event.name == "event_hint_use") {
        // The toggle would open a closed panel, so it runs only for an open one.
        if (isHintPanelShown())
            toggleHintPanel();
        return false;
    }
    if (event.name == "event_artifacts_show_alphabet") {
        showAlphabet();
        return false;
    }
    return onCommonEvent(event);
}

void ArtifactsPortraitLayout::elementTouchUp(BaseElementImage* picture, const ofPoint& point)
{
    ElementSlot* target = getTargetSlot();
    // A point counts as invalid only when both coordinates are negative: (-1, -1) is ignored,
    // while (-1, 5) still fills the slot.
    if (picture == nullptr || target == nullptr || (point.x < 0.0f && point.y < 0.0f))
        return;
    fillSlotFrom(target, picture);
    hideAlphabet();
    // Without this, showAlphabet would keep the slot just filled as its target instead of looking
    // for an empty one.
    targetSlot_.reset();
}

void ArtifactsPortraitLayout::showAlphabet()
{
    if (getTargetSlot() == nullptr)
        targetSlot_.reset(firstEmptySlot());
    artifacts_portrait_detail::sendPlay(this, "show_alphabet");
    alphabetShown_ = true;
}

void ArtifactsPortraitLayout::hideAlphabet()
{
    artifacts_portrait_detail::sendPlay(this, "hide_alphabet");
    alphabetShown_ = false;
}

void ArtifactsPortraitLayout::leaveScreen()
{
    CommandDispatcher::instance().dispatch(Command("layout", {"back"}, ""));
}

bool ArtifactsPortraitLayout::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd == "toggle_hint_dlg") {
        toggleHintPanel();
        return true;
    }
    if (cmd == "back") {
        if (alphabetShown_)
            hideAlphabet();
        else
            leaveScreen();
        return true;
    }
    return ArtifactsLayout::handleCommand(cmd, params);
}

void ArtifactsPortraitLayout::sendBarPane(const char* pane)
{
    std::vector<std::string> list{pane};
    sendNamedEvent("bar_pane", EventValue(static_cast<Widget*>(this)), EventValue(list));
}

void ArtifactsPortraitLayout::toggleHintPanel()
{
    if (hintPanel_ == nullptr)
        return;
    if (isHintPanelShown()) {
        hintPanel_->detachFromParent();
        hintPanel_->didDisappear();
        sendBarPane("empty");
        return;
    }
    hintPanel_->willAppear();
    Widget* anchor = hintPanel_->findChild("anchor", false);
    Widget* hints = findChild("hints", true);
    Widget* tail = hintPanel_->findChild("bkg_tail", true);
    Widget* bkg = hintPanel_->findChild("bkg", true);
    // If either child is missing, the panel opens at the position it already has.
    if (anchor != nullptr && hints != nullptr) {
        ofPoint p = convertPointFrom(hints, ofPoint(hints->getBounds().width * 0.5f, 0.0f));
        ofRectangle anchorFrame = anchor->getFrame();
        // Moves the panel so that its "anchor" lands on p, the point halfway along "hints" at
        // height 0, in this screen's coordinates. With p at (300, 900) and the anchor at (120,
        // 40), the panel goes to (180, 860).
        ofPoint pos(p.x - anchorFrame.x, p.y - anchorFrame.y);
        float designWidth = static_cast<float>(ScreenScaler::instance().getDesignWidth());
        // The panel may reach at most 10 units past the left side: a computed -35 becomes -10,
        // while -4 stays.
        if (pos.x < -10.0f) {
            if (tail != nullptr)
                tail->setPosition(p.x, anchorFrame.y);
            pos.x = -10.0f;
        } else if (bkg != nullptr && pos.x + bkg->getFrame().width + 10.0f > designWidth) {
            if (tail != nullptr)
                tail->setPosition(p.x, anchorFrame.y);
            pos.x = designWidth - bkg->getFrame().width + 10.0f;
        }
        hintPanel_->setPosition(pos);
    }
    hintPanel_->fitToChildren(false);
    addChild(hintPanel_, kHintPanelZ, true);
    sendBarPane("mana");
}

bool ArtifactsPortraitLayout::touchDown(const ofPoint& point)
{
    if (isHintPanelShown()) {
        // The bounds are in the panel's own coordinates, so the touch is converted to them first.
        // A point exactly on an edge counts as outside.
        ofPoint local = hintPanel_->getLocalMatrix().inverse().applyToPoint(point);
        ofRectangle bounds = hintPanel_->getBounds();
        bool inside = local.x > bounds.x && local.y > bounds.y && local.x < bounds.x + bounds.width &&
                      local.y < bounds.y + bounds.height;
        if (!inside) {
            toggleHintPanel();
            return false;
        }
    }
    return ArtifactsLayout::touchDown(point);
}
