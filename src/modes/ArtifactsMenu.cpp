/*
 * Shows the artifacts as buttons and sends a click to the right place: a locked notice, a
 * promotion, the assembly screen or a description. Each appearance refills the slots in sort
 * order, stores the artifact's id on its button for buttonClicked to read, and then acts on
 * messages left by other screens. Message lists carry the chosen artifact and the details of its
 * description from screen to screen. In landscape a description goes to the side opposite the
 * clicked button, whose widgets are covered; in portrait it is a screen of its own.
 */
#include "modes/ArtifactsMenu.h"

#include "ads/ArtefactPromoOperator.h"
#include "ads/ArtefactPromoWidget.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "core/MessageQueue.h"
#include "modes/Artifact.h"
#include "modes/ArtifactMng.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "ui/LayoutManager.h"
#include "ui/ScrollView.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <utility>

namespace artifacts_menu_detail {

const char* const kArtifactId = "artifactID";
const char* const kOpenInfo = "artifact_open_info";
const char* const kOpenedArtifact = "opened_artifact";
const char* const kShowRight = "show_right";
const char* const kDescScreen = "ArtifactsDesc";

// The part of a name after its last "_" (the whole name without one).
std::string sideOf(const std::string& name)
{
    // "group_left" gives "left"; only the last underscore counts, so "my_group_right" gives
    // "right".
    size_t cut = name.rfind('_');
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::string otherSide(const std::string& side)
{
    // Anything other than "left", the empty string included, yields "left".
    return side == "left" ? "right" : "left";
}

void clearMessages(const char* list)
{
    ScreenServices* services = ScreenServices::instance();
    if (MessageQueue* messages = services != nullptr ? services->getMessageQueue() : nullptr)
        messages->clearMessages(list);
}

void changeScreen(const std::string& name)
{
    if (ScreenServices* services = ScreenServices::instance())
        services->changeLayout(name, std::string());
}

void dispatchToScreen(const std::string& side)
{
    CommandDispatcher::instance().dispatch(Command("on_" + side, {kDescScreen, side}, "cur_layout"));
}

void showChild(Widget* parent, const char* name, bool visible)
{
    if (Widget* child = parent->findChild(name, true))
        child->setVisible(visible);
}

} // namespace artifacts_menu_detail

ArtifactsMenu::ArtifactsMenu() = default;

ArtifactsMenu::~ArtifactsMenu()
{
    // fillSlot turns parent ownership of the promo widgets off, so destroying the buttons would
    // not delete them; the artifacts are asked to do it here.
    if (ArtifactMng* manager = ArtifactMng::instance()) {
        for (const auto& entry : manager->getArtifacts())
            entry.second->deletePromoWidget();
    }
    slots_.clear();
    endLiveness();
}

bool ArtifactsMenu::isLandscapeScreen()
{
    ScreenServices* services = ScreenServices::instance();
    LayoutManager* layouts = services != nullptr ? services->getLayoutManager() : nullptr;
    return layouts != nullptr && layouts->isLandscape();
}

JButton* ArtifactsMenu::getSlot(size_t index) const
{
    // Null means either an index past the end or a button that no longer exists behind its weak
    // link.
    return index < slots_.size() ? slots_[index].get() : nullptr;
}

void ArtifactsMenu::willAppear()
{
    LayoutCustomChangeWidget::willAppear();
    if (slots_.empty())
        collectSlots();
    // Slots are filled before the artifacts are marked seen, and the two messages are handled
    // last, because they may open a description over the finished menu.
    fillSlots();
    if (ArtifactMng* manager = ArtifactMng::instance())
        manager->markAllSeen();
    sendNamedEvent(kEventArtifactListOpen, EventValue(static_cast<Widget*>(this)));
    showPendingDescription();
    showCompletedArtifact();
}

void ArtifactsMenu::collectSlots()
{
    Widget* artifacts = findChild("artifacts", true);
    if (artifacts == nullptr)
        return;
    Widget* start = artifacts;
    // In portrait the buttons sit inside the scroll view's content widget, in landscape somewhere
    // under "artifacts" itself.
    if (!isLandscapeScreen()) {
        auto* scroll = dynamic_cast<ScrollView*>(artifacts);
        if (scroll == nullptr)
            return;
        start = scroll->getContent();
    }
    if (start != nullptr)
        collectButtons(start, slots_);
}

void ArtifactsMenu::collectButtons(Widget* start, std::vector<WeakRef<JButton>>& out)
{
    // Buttons of this level come before deeper ones, and groups are walked in child order: with a
    // and b in the first group and c in the second, the slots become a, b, c. This order decides
    // which artifact lands on which button.
    for (Widget* child : start->getChildren()) {
        if (auto* button = dynamic_cast<JButton*>(child))
            out.emplace_back(button);
    }
    for (Widget* child : start->getChildren()) {
        if (child != nullptr)
            collectButtons(child, out);
    }
}

void ArtifactsMenu::fillSlots()
{
    ArtifactMng* manager = ArtifactMng::instance();
    if (slots_.empty())
        return;
    std::vector<Artifact*> order;
    if (manager != nullptr) {
        manager->updateAvailability();
        for (const std::string& id : manager->getArtifactIds())
            order.push_back(manager->findArtifact(id));
    }
    // The menu's own order; equal indices end up as this exchange leaves them.
    for (size_t p = 0; p + 1 < order.size(); ++p) {
        for (size_t q = p + 1; q < order.size(); ++q) {
            // Ties may be reordered: a and b with index 2 followed by c with index 1 end as c, b,
            // a, because c swaps places with a. A library sort could give another order.
            if (order[q]->getSortIndex() < order[p]->getSortIndex())
                std::swap(order[p], order[q]);
        }
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        JButton* button = slots_[i].get();
        if (button == nullptr)
            continue;
        // Surplus buttons are hidden; with more artifacts than buttons, the last in order are not
        // shown.
        if (i < order.size())
            fillSlot(button, *order[i]);
        else
            button->setVisible(false);
    }
}

void ArtifactsMenu::fillSlot(JButton* button, Artifact& artifact)
{
    using artifacts_menu_detail::showChild;
    if (auto* image = button->findChildAs<JImage>("artifact", true)) {
        ScalingImage* picture = artifact.getImage();
        if (picture != nullptr)
            image->setImage(picture);
        else
            image->clearImage();
        // An artifact that is available but not opened shows its picture without a name; an
        // unavailable one shows the lock instead of the picture.
        image->setVisible(artifact.isAvailable());
    }
    if (auto* name = button->findChildAs<Label>("name", true)) {
        name->setText(true, artifact.getName());
        name->setVisible(artifact.isOpened());
    }
    showChild(button, "lock", !artifact.isAvailable());
    if (artifact.isPromo()) {
        artifact.promoAvailable = ArtefactPromoOperator::instance().hasReadyItem();
        if (artifact.promoAvailable) {
            auto* widget = dynamic_cast<ArtefactPromoWidget*>(artifact.getPromoWidget());
            // The widget is created once and reused on later fills, then moved to this button if
            // it sat under another.
            if (widget == nullptr) {
                widget = new ArtefactPromoWidget();
                artifact.setPromoWidget(widget);
                widget->invalidateXml();
            }
            // The artifact keeps the widget; the button only shows it.
            widget->setOwnedByParent(false);
            if (widget->getParent() != button) {
                widget->detachFromParent();
                button->addChild(widget, 0, true);
            }
            widget->setVisible(true);
            widget->setXmlFile(kPromoLayout);
            widget->willAppear();
            widget->setZOrder(kPromoZ);
            // Without its layout the cell has nothing to show: the slot stays
            // locked, as without a promotion.
            if (!widget->hasLayout()) {
                // Resetting the flag matters as much as the look: buttonClicked reads
                // promoAvailable to choose between the locked notice and the promotion.
                artifact.promoAvailable = false;
                hidePromoSlot(button);
            }
        } else {
            hidePromoSlot(button);
        }
    }
    button->setDelegate(this);
    // This is the link from button to artifact; buttonClicked ignores a button without it.
    button->set(artifacts_menu_detail::kArtifactId, artifact.getId());
}

void ArtifactsMenu::hidePromoSlot(JButton* button)
{
    if (auto* image = button->findChildAs<JImage>("artifact", true)) {
        image->clearImage();
        image->setVisible(false);
    }
    artifacts_menu_detail::showChild(button, "name", false);
    for (Widget* child : button->getChildren()) {
        if (auto* promo = dynamic_cast<ArtefactPromoWidget*>(child)) {
            promo->setVisible(false);
            break;
        }
    }
    artifacts_menu_detail::showChild(button, "lock", true);
}

void ArtifactsMenu::showLockedMessage()
{
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBox(nullptr, 0, "ART_IS_LOCKED_MSG", "DISMISS", std::string());
}

void ArtifactsMenu::buttonClicked(JButton* button)
{
    using namespace artifacts_menu_detail;
    ArtifactMng* manager = ArtifactMng::instance();
    if (button == nullptr || manager == nullptr || !button->has(kArtifactId))
        return;
    Artifact* artifact = manager->findArtifact(button->getString(kArtifactId));
    if (artifact == nullptr)
        return;
    if (artifact->isPromo()) {
        if (!artifact->promoAvailable)
            showLockedMessage();
        else if (auto* promo = dynamic_cast<ArtefactPromoWidget*>(artifact->getPromoWidget()))
            promo->click();
        return;
    }
    // Opened wins over unavailable: an artifact already assembled can be viewed even if it is no
    // longer available.
    if (!artifact->isOpened() && !artifact->isAvailable()) {
        showLockedMessage();
        return;
    }
    // The list is emptied first, so ids left from earlier clicks cannot pile up beside this one.
    clearMessages(kArtifactId);
    ScreenServices::addMessage(kArtifactId, artifact->getId());
    if (!artifact->isOpened()) {
        changeScreen("Artifacts");
        return;
    }
    clearMessages(kOpenInfo);
    Json info("{}");
    info.add("ArtifactId", JSON_STRING).setString(artifact->getId());
    if (!isLandscapeScreen()) {
        ScreenServices::addMessage(kOpenInfo, info.toString(std::string()));
        changeScreen(kDescScreen);
        return;
    }
    // A button in "group_left" gives position "left": the children of "artifacts" whose names end
    // otherwise are covered, the JSON records "left", and "on_right" is dispatched to put the
    // description on the other side.
    Widget* group = button->getParent();
    std::string position = sideOf(group != nullptr ? group->getName() : std::string());
    if (Widget* artifacts = findChild("artifacts", true)) {
        for (Widget* child : artifacts->getChildren()) {
            if (child != nullptr && sideOf(child->getName()) != position)
                addCoveredWidget(child);
        }
    }
    info.add("position", JSON_STRING).setString(position);
    ScreenServices::addMessage(kOpenInfo, info.toString(std::string()));
    dispatchToScreen(otherSide(position));
}

void ArtifactsMenu::showPendingDescription()
{
    using namespace artifacts_menu_detail;
    std::string text = ScreenServices::popMessage(kOpenInfo);
    // In portrait the popped message is dropped, as the description is a separate screen there.
    if (text.empty() || !isLandscapeScreen())
        return;
    Json info(text);
    std::string side = otherSide(info.get("position").asString());
    if (Widget* group = findChild("group_" + side, true))
        addCoveredWidget(group);
    // Put back before the description opens, because popMessage above took it off the list.
    ScreenServices::addMessage(kOpenInfo, text);
    LayoutCustomChangeWidget::handleCommand("on_" + side, {kDescScreen, side});
}

void ArtifactsMenu::showCompletedArtifact()
{
    using namespace artifacts_menu_detail;
    std::string id = ScreenServices::popMessage(kOpenedArtifact);
    ArtifactMng* manager = ArtifactMng::instance();
    Artifact* artifact = manager != nullptr ? manager->findArtifact(id) : nullptr;
    if (artifact == nullptr)
        return;
    ScreenServices::addMessage(kArtifactId, id);
    if (!artifact->isOpened())
        return;
    std::string showRight = ScreenServices::popMessage(kShowRight);
    // The right side is the default: no message counts as "1", while "0" leads to the separate
    // screen.
    if (showRight.empty())
        showRight = "1";
    // Asked while appearing, before the menu answers as the current screen.
    // A menu without the container (the portrait one) shows the description
    // as a screen of its own: a description taken into no container would be
    // drawn nowhere, and its release would take it off whatever shows it.
    if (ofToInt(showRight) != 0 && findChild("right", true) != nullptr)
        LayoutCustomChangeWidget::handleCommand("on_right", {kDescScreen, "right"});
    else
        changeScreen(kDescScreen);
}

void ArtifactsMenu::describe(std::string& out) const
{
    LayoutCustomChangeWidget::describe(out);
    std::string ids;
    for (const WeakRef<JButton>& link : slots_) {
        JButton* button = link.get();
        if (!ids.empty())
            ids += ",";
        // A dash keeps the position of a hidden or destroyed button: three slots with the last one
        // unused read as "a,b,-".
        if (button == nullptr || !button->isVisible())
            ids += "-";
        else
            ids += button->getString(artifacts_menu_detail::kArtifactId, "-");
    }
    out += " slots=" + ids;
}
