/*
 * Runs the artifact assembly shared by the screen's variants: loading, filling slots, judging
 * them, hints and panes. willAppear finds the slots, artifact and buttons before refreshing button
 * states; didDisappear undoes its subscriptions and hint controls. Whether an element comes from
 * the list, another slot or placeElements, it travels as the single dragCopy_: startDrag takes it
 * over, then dropIntoSlot hands it to a slot or discardDragCopy deletes it. The slots themselves
 * record the player's choice, and submit reads the names back from them. The id and filter
 * functions hold process-wide state that outlives a layout.
 */
#include "modes/ArtifactsLayout.h"

#include "core/Angle.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "core/Trace.h"
#include "menus/AlphabetWidget.h"
#include "model/GameFlow.h"
#include "model/LogicElementInfo.h"
#include "modes/ArtCompleteWidget.h"
#include "modes/Artifact.h"
#include "modes/ArtifactMng.h"
#include "modes/ArtifactSubmit.h"
#include "modes/ElementHintControl.h"
#include "modes/ElementSlot.h"
#include "modes/FiftyFiftyHintControl.h"
#include "modes/GroupHintControl.h"
#include "screens/ElementImage.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "shop/HintItem.h"
#include "social/SocialManager.h"
#include "ui/JImage.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"
#include "ui/PaneControllerWidget.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace artifacts_layout_detail {

const char* const kArtifactId = "artifactID";
const char* const kOpenedArtifact = "opened_artifact";

void showChild(Widget* parent, const char* name, bool visible)
{
    if (parent == nullptr)
        return;
    if (Widget* child = parent->findChild(name, true))
        child->setVisible(visible);
}

void sendPlay(Widget* sender, const char* name)
{
    static const std::vector<std::string> kPlay{"play"};
    sendNamedEvent(name, EventValue(sender), EventValue(kPlay));
}

ofPoint centreOf(const ofRectangle& rect)
{
    return ofPoint(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
}

float halfSide(const ofRectangle& rect)
{
    // Half the shorter side: a 100 by 60 rectangle gives 30, the radius of the circle that fits
    // inside it.
    return std::min(rect.width * 0.5f, rect.height * 0.5f);
}

} // namespace artifacts_layout_detail

ArtifactElementNames& artifactElementFilter()
{
    static ArtifactElementNames filter;
    return filter;
}

Game::ElementMap artifactFilteredElements()
{
    Game::ElementMap out;
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return out;
    const Game::ElementMap& discovered = flow->getOpenedElementsMap();
    // Names the registry does not know are skipped, so the result can be smaller than the filter:
    // with fire and steam in the filter and only fire discovered, one record comes out.
    for (const std::string& name : artifactElementFilter()) {
        auto found = discovered.find(name);
        if (found != discovered.end())
            out.emplace(name, found->second);
    }
    return out;
}

std::string& currentArtifactId()
{
    // Static, so the id survives this layout and is there for loadArtifact when the screen appears
    // again without a new message.
    static std::string id;
    return id;
}

ArtifactsLayout::ArtifactsLayout() = default;

ArtifactsLayout::~ArtifactsLayout()
{
    unsubscribeAll();
    deleteHintControls();
    delete dragCopy_;
    dragCopy_ = nullptr;
    endLiveness();
}

void ArtifactsLayout::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Layout::loadFromXml(xmlPath, element);
    if (findChild(ArtCompleteWidget::kName, false) == nullptr) {
        auto* widget = new ArtCompleteWidget();
        widget->setOwnedByParent(true);
        addChild(widget, 0, true);
    }
}

Artifact* ArtifactsLayout::getArtifact()
{
    ArtifactMng* manager = ArtifactMng::instance();
    return manager != nullptr ? manager->findArtifact(artifactId_) : nullptr;
}

AlphabetWidget* ArtifactsLayout::getElementList()
{
    return dynamic_cast<AlphabetWidget*>(elementList_.get());
}

Widget* ArtifactsLayout::findChildOf(const WeakRef<Widget>& parent, const char* name)
{
    Widget* widget = parent.get();
    return widget != nullptr ? widget->findChild(name, true) : nullptr;
}

void ArtifactsLayout::willAppear()
{
    Widget::willAppear();
    // The order matters from here: clearSlots needs the collected slots, and the button updates
    // need those slots, the artifact id, the attempts counter and the button links.
    collectSlots();
    attempts_.reset(findChildAs<ArtifactSubmit>("right", true));
    loadArtifact();
    createHintControls();
    dragContainer_.reset(findChild("drag", true));
    submitButton_.reset(findChild("submit", true));
    resetButton_.reset(findChild("reset_all", true));
    clearSlots();
    updateSubmitButton();
    updateResetButton();
    subscribe("event_element_slot");
    subscribe("event_element_slot_dragged");
    subscribe("event_artifact_attempt_change");
    subscribe("event_artifact_use_hint");
    subscribe("event_artifact_need_buy_hint");
    setupElementList();
    artifacts_layout_detail::sendPlay(this, "EFF_ART_RIGHT_SHOW");
}

void ArtifactsLayout::collectSlots()
{
    // A non-empty list is kept across appearances; its raw pointers require that the slot widgets
    // stay alive as long as the layout uses them.
    if (slots_.empty())
        slots_ = ElementSlot::collectUnder(this, "slots");
}

void ArtifactsLayout::loadArtifact()
{
    std::string id = ScreenServices::popMessage(artifacts_layout_detail::kArtifactId);
    // An empty message keeps the previous id, so returning to the screen shows the same artifact
    // as before.
    if (!id.empty())
        currentArtifactId() = id;
    ArtifactMng* manager = ArtifactMng::instance();
    Artifact* artifact = manager != nullptr ? manager->findArtifact(currentArtifactId()) : nullptr;
    // An unknown id leaves artifactId_ empty, and the enigma text and icon stay untouched.
    artifactId_ = artifact != nullptr ? artifact->getId() : std::string();
    if (artifact == nullptr)
        return;
    if (auto* enigma = findChildAs<Label>("enigma", true))
        enigma->setText(true, artifact->getEnigma());
    if (auto* icon = findChildAs<JImage>("icon", true)) {
        if (ScalingImage* picture = artifact->getImage())
            icon->setImage(picture);
        else
            icon->clearImage();
    }
}

void ArtifactsLayout::createHintControls()
{
    // Controls from an earlier appearance go first, so a repeated willAppear does not leave two
    // sets in hints_.
    deleteHintControls();
    hints_.push_back(new FiftyFiftyHintControl(this));
    hints_.push_back(new GroupHintControl(this));
    hints_.push_back(new ElementHintControl(this));
    for (ArtHintControl* control : hints_) {
        control->willAppear();
        addChild(control, 0, true);
    }
}

void ArtifactsLayout::deleteHintControls()
{
    std::vector<ArtHintControl*> controls;
    // Swapping empties hints_ before a destructor runs, so code reached from a destructor cannot
    // meet a half-deleted list.
    controls.swap(hints_);
    for (ArtHintControl* control : controls)
        delete control;
}

void ArtifactsLayout::setupElementList()
{
    // Cleared up front, so that after an early return getElementList reports null rather than a
    // list from an earlier appearance.
    elementList_.reset();
    auto* panes = findChildAs<PaneControllerWidget>("left", true);
    if (panes == nullptr)
        return;
    Widget* pane = panes->getPane("alphabet");
    if (pane == nullptr)
        return;
    auto* list = pane->findChildAs<AlphabetWidget>("search", true);
    if (list == nullptr)
        return;
    elementList_.reset(list);
    list->setElementDelegate(this);
    // The list gets the function itself, not a result, and the source has to be set before rebuild
    // asks for elements.
    list->setElementSource(&artifactFilteredElements);
    list->rebuild();
}

void ArtifactsLayout::didDisappear()
{
    unsubscribeAll();
    for (ArtHintControl* control : hints_) {
        if (control->isActive()) {
            control->setActive(false);
            control->cancel();
        }
        control->didDisappear();
    }
    deleteHintControls();
    delete dragCopy_;
    dragCopy_ = nullptr;
    clearIcon();
    unsubscribeAll();
    Widget::didDisappear();
}

void ArtifactsLayout::clearIcon()
{
    if (auto* icon = findChildAs<JImage>("icon", true))
        icon->clearImage();
}

void ArtifactsLayout::update(JTime elapsed)
{
    Layout::update(elapsed);
    effects_.update(elapsed);
}

// ---------------------------------------------------------------- slots and buttons

void ArtifactsLayout::clearSlots()
{
    for (ElementSlot* slot : slots_)
        slot->setElement(nullptr);
}

// Null means that every slot is filled or that there are none; updateSubmitButton therefore checks
// for an empty slot list separately.
ElementSlot* ArtifactsLayout::firstEmptySlot()
{
    for (ElementSlot* slot : slots_) {
        if (slot->isEmpty())
            return slot;
    }
    return nullptr;
}

void ArtifactsLayout::updateSubmitButton()
{
    using artifacts_layout_detail::showChild;
    Artifact* artifact = getArtifact();
    bool ready = artifact != nullptr && !artifact->isOpened() && !slots_.empty() && firstEmptySlot() == nullptr;
    auto* attempts = dynamic_cast<ArtifactSubmit*>(attempts_.get());
    int32_t left = attempts != nullptr ? attempts->getAttempts() : ArtifactSubmit::kAttemptsPerSet;
    Widget* button = submitButton_.get();
    // Zero attempts outranks everything else: the buy face shows even with empty slots. With 3
    // left, full slots and an unopened artifact give the normal face, and one empty slot gives the
    // disabled one; a negative count also gives disabled.
    if (left != 0) {
        bool normal = ready && left > 0;
        showChild(button, "disabled", !normal);
        showChild(button, "normal", normal);
        showChild(button, "buy", false);
    } else {
        showChild(button, "disabled", false);
        showChild(button, "normal", false);
        showChild(button, "buy", true);
    }
}

void ArtifactsLayout::updateResetButton()
{
    bool filled = false;
    for (ElementSlot* slot : slots_)
        filled = filled || !slot->isEmpty();
    artifacts_layout_detail::showChild(resetButton_.get(), "disabled", !filled);
    artifacts_layout_detail::showChild(resetButton_.get(), "normal", filled);
}

bool ArtifactsLayout::placeElements(const std::vector<std::string>& names)
{
    clearSlots();
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr || names.size() > slots_.size())
        return false;
    const Game::ElementMap& discovered = flow->getOpenedElementsMap();
    // All names are resolved before one is placed: if the third of three is undiscovered, none
    // reaches a slot. The size check above makes sure there is a slot for each record placed
    // below.
    std::vector<LogicElementInfo*> records;
    for (const std::string& name : names) {
        auto found = discovered.find(name);
        if (found == discovered.end() || found->second == nullptr)
            return false;
        records.push_back(found->second);
    }
    for (LogicElementInfo* record : records) {
        ElementSlot* slot = firstEmptySlot();
        auto* copy = new ElementImage(record, record->getName());
        // Calling startDrag and dropIntoSlot in direct succession reuses the path of a finger
        // drop, including its sound and HINT_HIDE event, and discards a drag already in progress.
        startDrag(copy);
        dropIntoSlot(slot);
    }
    updateSubmitButton();
    updateResetButton();
    return true;
}

int32_t ArtifactsLayout::getAttemptsLeft() const
{
    auto* attempts = dynamic_cast<ArtifactSubmit*>(attempts_.get());
    return attempts != nullptr ? attempts->getAttempts() : ArtifactSubmit::kAttemptsPerSet;
}

void ArtifactsLayout::submit()
{
    Artifact* artifact = getArtifact();
    if (artifact != nullptr) {
        std::vector<std::string> names;
        // The command can arrive with partly filled slots: empty ones are skipped, and the shorter
        // list is still judged.
        for (ElementSlot* slot : slots_) {
            if (Widget* element = slot->getElement())
                names.push_back(element->getName());
        }
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "" : ",") + name;
        if (artifact->matchesElements(names)) {
            // A match that open refuses is only traced: it costs no attempt, is not saved and
            // sends no event.
            if (artifact->open()) {
                Trace::write("artifact", "submit " + artifact->getId() + " " + list + " opened");
                if (ArtifactMng* manager = ArtifactMng::instance())
                    manager->save();
                sendNamedEvent("event_artifact_creation", EventValue(static_cast<Widget*>(this)),
                               EventValue(artifact));
                SocialManager::instance().postOpenGraphArtifact(artifactId_);
                setParameter("back");
            } else {
                Trace::write("artifact", "submit " + artifact->getId() + " " + list + " refused");
            }
        } else {
            Trace::write("artifact", "submit " + artifact->getId() + " " + list + " miss");
            artifacts_layout_detail::sendPlay(this, "EFF_SUBMIT_FAILED");
            if (auto* attempts = dynamic_cast<ArtifactSubmit*>(attempts_.get()))
                attempts->useAttempt();
            sendNamedEvent("event_artifact_creation_attempt", EventValue(artifact), EventValue(names));
        }
    }
    // Refreshed on every path, since an opened artifact can no longer be submitted and a miss may
    // use up the last attempt.
    updateSubmitButton();
}

// ---------------------------------------------------------------- hints

void ArtifactsLayout::useHint(const std::string& good)
{
    if (good.empty())
        return;
    Commodity* commodity = ScreenServices::commodity(good);
    if (commodity == nullptr || commodity->getAmount() == 0)
        return;
    ArtHintControl* chosen = nullptr;
    for (ArtHintControl* control : hints_) {
        if (control->getName() == good && !control->isActive()) {
            chosen = control;
            break;
        }
    }
    if (chosen == nullptr)
        return;
    // Marked active before apply, so a request for the same hint arriving during apply is turned
    // away by the loop above.
    chosen->setActive(true);
    chosen->apply();
    ScreenServices::playSound("hint");
    sendNamedEvent("event_hint_use", EventValue(static_cast<Widget*>(this)), EventValue(commodity));
}

void ArtifactsLayout::showBuyHintBox(HintItem* item)
{
    ScreenServices* services = ScreenServices::instance();
    if (item == nullptr || services == nullptr)
        return;
    Config* config = ScreenServices::config();
    bool unlimited = config != nullptr && config->getBool("mana_unlimited_purchased");
    // No price offers nothing (nor shows a price).
    const uint64_t price = item->getPrice();
    if (price == 0)
        return;
    Commodity* mana = ScreenServices::commodity("mana");
    uint64_t owned = mana != nullptr ? mana->getAmount() : 0;
    // Exactly enough counts: with a price of 50, owning 50 asks for confirmation, while 49 leads
    // to the bank or no-store box. The unlimited purchase passes at any balance and buys without
    // asking.
    if (owned >= price || unlimited) {
        std::string text = item->formatBuyMessage();
        if (unlimited) {
            item->buy();
            return;
        }
        if (JMessageBox* box = services->showMessageBox(item, HintItem::kBuyTag, text, "MESSAGEBOX_YES",
                                                        "MESSAGEBOX_NO"))
            box->setPrice(fmt::format("{}", price));
        return;
    }
    Device* device = Device::instance();
    JMessageBox* box = nullptr;
    if (device != nullptr && device->hasInAppSupport())
        box = services->showMessageBox(item, HintItem::kBankTag, item->getNoManaMessage(), "MESSAGEBOX_YES",
                                       "MESSAGEBOX_NO");
    else
        box = services->showMessageBox(item, HintItem::kNoStoreTag, "SHOP_NO_MANA", "MESSAGEBOX_CANCEL",
                                       std::string());
    if (box != nullptr)
        box->setPrice(std::string());
}

// ---------------------------------------------------------------- commands

void ArtifactsLayout::changePane(const std::vector<std::string>& params)
{
    auto* panes = findChildAs<PaneControllerWidget>("left", true);
    if (panes == nullptr)
        return;
    std::string pane = !params.empty() ? params[0] : std::string("hints");
    // Asking for hints while they are showing closes them, so "change_pane" without arguments
    // works as a toggle: first hints, then back.
    if (pane == "hints" && panes->getCurrentPane() == "hints")
        pane = "back";
    panes->showPane(pane, params.size() > 1 ? params[1] : std::string());
}

void ArtifactsLayout::goBack(const std::vector<std::string>& params)
{
    std::string argument = params.size() > 1 ? params[1] : std::string();
    auto* panes = findChildAs<PaneControllerWidget>("left", true);
    // Steps back through the panes first; only from the alphabet pane, or with no pane controller,
    // does the screen itself close. params[0] is ignored and params[1] is passed on as the
    // argument.
    if (panes != nullptr && panes->getCurrentPane() != "alphabet") {
        panes->showPane("back", argument);
        return;
    }
    if (ScreenServices* services = ScreenServices::instance())
        services->changeLayout("back", argument);
}

bool ArtifactsLayout::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd == "slot_clear") {
        clearSlots();
        return true;
    }
    if (cmd == "submit") {
        submit();
        return true;
    }
    if (cmd == "dlg_hide") {
        if (params.empty() || params[0] != "complete")
            return false;
        // Posted before the screen changes, because the artifacts menu picks this id up when it
        // appears.
        if (Artifact* artifact = getArtifact())
            ScreenServices::addMessage(artifacts_layout_detail::kOpenedArtifact, artifact->getId());
        if (ScreenServices* services = ScreenServices::instance())
            services->changeLayout("back", std::string());
        return true;
    }
    if (cmd == "hint" && !params.empty()) {
        useHint(params[0]);
        return true;
    }
    if (cmd == "change_pane") {
        changePane(params);
        return true;
    }
    if (cmd == "back") {
        goBack(params);
        return true;
    }
    if (cmd == "share") {
        Artifact* artifact = getArtifact();
        if (artifact != nullptr && !params.empty() && !params[0].empty())
            artifact->share(params[0], nullptr);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- events

bool ArtifactsLayout::onCommonEvent(const Event& event)
{
    if (event.name == "event_element_slot_dragged") {
        auto* image = dynamic_cast<BaseElementImage*>(event.data.object<Widget>());
        auto* slot = dynamic_cast<ElementSlot*>(event.sender.object<Widget>());
        if (image != nullptr && slot != nullptr) {
            // The copy is built from the slot's image, so it must exist before the slot is
            // emptied; if none can be made, the element stays in its slot.
            if (ElementImage* copy = makeSlotDragCopy(image)) {
                startDrag(copy);
                slot->setElement(nullptr);
            }
        }
    } else if (event.name == "event_artifact_attempt_change") {
        updateSubmitButton();
    } else if (event.name == "event_artifact_use_hint") {
        if (const char* good = event.data.text())
            useHint(good);
    } else if (event.name == "event_artifact_need_buy_hint") {
        showBuyHintBox(event.data.object<HintItem>());
    }
    return false;
}

// ---------------------------------------------------------------- dragging

BaseElementImage* ArtifactsLayout::getDragSource() const
{
    return dynamic_cast<BaseElementImage*>(dragSource_.get());
}

void ArtifactsLayout::setDragSource(BaseElementImage* source)
{
    dragSource_.reset(source);
}

void ArtifactsLayout::startDrag(ElementImage* copy)
{
    // Deletes the old copy, so the argument must not be the current dragCopy_: it would be freed
    // and then used.
    discardDragCopy();
    dragCopy_ = copy;
    // Hidden until the touch handlers have moved it under the finger; otherwise it could flash up
    // at its initial position.
    copy->setVisible(false);
    if (Widget* container = dragContainer_.get())
        container->addChild(copy, 0, true);
}

void ArtifactsLayout::discardDragCopy()
{
    // The member is cleared before the delete, so nothing reached from the destructor can see a
    // dangling dragCopy_.
    ElementImage* copy = dragCopy_;
    dragCopy_ = nullptr;
    delete copy;
}

void ArtifactsLayout::moveDragCopy(const ofPoint& point)
{
    Widget* container = dragContainer_.get();
    if (dragCopy_ == nullptr || container == nullptr)
        return;
    // The point arrives in this layout's space and goes through world space into the container's.
    // Half the frame is then taken off to centre the copy: an 80 by 60 frame at local (200, 150)
    // is positioned at (160, 120).
    ofPoint world = getWorldMatrix().applyToPoint(point);
    ofPoint local = container->getWorldToLocalMatrix().applyToPoint(world);
    ofRectangle frame = dragCopy_->getFrame();
    dragCopy_->setPosition(local.x - frame.width * 0.5f, local.y - frame.height * 0.5f);
}

bool ArtifactsLayout::touchDown(const ofPoint& point)
{
    // Children first: a slot touched here may start a copy through the event handlers, and that
    // copy is then placed before it is shown.
    bool handled = Layout::touchDown(point);
    if (dragCopy_ != nullptr) {
        moveDragCopy(point);
        dragCopy_->setVisible(true);
        return false;
    }
    return handled;
}

void ArtifactsLayout::touchMoved(const ofPoint& point)
{
    // The copy moves before the children hear of the touch, so one they start now stays hidden
    // until the next move.
    if (dragCopy_ != nullptr) {
        dragCopy_->setVisible(true);
        moveDragCopy(point);
    }
    Layout::touchMoved(point);
}

void ArtifactsLayout::touchUp(const ofPoint& point)
{
    if (dragCopy_ == nullptr) {
        Layout::touchUp(point);
        return;
    }
    // Moved to the final point first, because findDropSlot measures from the copy's position.
    moveDragCopy(point);
    if (ElementSlot* slot = findDropSlot())
        dropIntoSlot(slot);
    else
        discardDragCopy();
    showDragSource();
    // The touch ended in the drop: what followed the finger meanwhile (the
    // list that scrolled with it, the slot it left) lets it go without a tap,
    // so the list settles back into its bounds.
    touchCancelled(point);
}

void ArtifactsLayout::showDragSource()
{
    // Undoes the hiding of the list picture at the start of a drag, whether or not the copy
    // landed; a source that is already gone gives null and is skipped.
    if (BaseElementImage* source = getDragSource())
        source->setVisible(true);
    dragSource_.reset();
}

ElementSlot* ArtifactsLayout::findDropSlot()
{
    using namespace artifacts_layout_detail;
    if (dragCopy_ == nullptr)
        return nullptr;
    ofRectangle bounds = dragCopy_->getBounds();
    float r = halfSide(bounds);
    // Leaves 0.35 of r. A copy of 100 by 80 has r 40 and reach 14; a 90 by 90 frame adds 45, so
    // the copy's centre may lie up to 59 from the frame's centre, measured in the frame's own
    // space.
    float reach = r + r * -0.65f;
    ofPoint centre = centreOf(dragCopy_->getWorldMatrix().applyToRect(bounds));
    ElementSlot* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (ElementSlot* slot : slots_) {
        Widget* frame = slot->getFrame();
        if (frame == nullptr)
            continue;
        ofRectangle frameBounds = frame->getBounds();
        ofPoint inFrame = frame->getWorldToLocalMatrix().applyToPoint(centre);
        ofPoint middle = centreOf(frameBounds);
        float d = std::hypot(inFrame.x - middle.x, inFrame.y - middle.y);
        // The strict comparison lets the earlier slot win when two are equally near.
        if (d <= reach + halfSide(frameBounds) && d < bestDistance) {
            best = slot;
            bestDistance = d;
        }
    }
    return best;
}

void ArtifactsLayout::dropIntoSlot(ElementSlot* slot)
{
    if (slot == nullptr || dragCopy_ == nullptr)
        return;
    ElementImage* copy = dragCopy_;
    // Ownership passes to the slot, so the member is cleared first; a later discardDragCopy would
    // otherwise delete an element the slot holds.
    dragCopy_ = nullptr;
    copy->detachFromParent();
    copy->setVisible(true);
    slot->setElement(copy);
    copy->setPosition(0.0f, 0.0f);
    sendNamedEvent("HINT_HIDE");
    ScreenServices::playSound("element_click");
}

void ArtifactsLayout::releaseDragSource()
{
    // Forgets the source and ends its selection look, but does not make a hidden picture visible;
    // that has to happen before the link is cleared here.
    effects_.remove("selection");
    if (BaseElementImage* source = getDragSource())
        source->setRotation(Angle::fromDegrees(0.0f));
    dragSource_.reset();
}

void ArtifactsLayout::fillSlotFrom(ElementSlot* slot, BaseElementImage* picture)
{
    // Needs a real record: a picture known only by name fills nothing. The picture itself stays
    // where it is, because the slot gets a fresh copy.
    LogicElementInfo* record = picture != nullptr ? picture->getElement() : nullptr;
    if (slot == nullptr || record == nullptr)
        return;
    auto* copy = new ElementImage(record, record->getName());
    startDrag(copy);
    dropIntoSlot(slot);
}

void ArtifactsLayout::describe(std::string& out) const
{
    Layout::describe(out);
    out += fmt::format(" artifact={} drag={} filter={}", artifactId_, dragCopy_ != nullptr ? 1 : 0,
                       artifactElementFilter().size());
}
