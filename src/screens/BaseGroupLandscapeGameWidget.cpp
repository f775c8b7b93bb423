/*
 * Runs a playing field of two sides, 0 for left and 1 for right, each a pane controller whose
 * "game" pane can hold a groups pane and an elements page. Layout requests wait in a queue;
 * `update` works on its front record while nothing on the sides is moving, first bringing the
 * sides to the wanted groups and then selecting or reacting the named elements. A touch hides the
 * pressed picture and moves an enlarged copy of it in a drag layer; the release ends in a
 * reaction, a selection, a ghost offer or nothing. `willAppear` has to fill the side tables before
 * the lookups by side find a pane or page, and `didDisappear` takes the field off its controllers
 * and events again.
 */
#include "screens/BaseGroupLandscapeGameWidget.h"

#include "animation/EffectorImageRotateSin.h"
#include "animation/EffectorWidgetMoveSin.h"
#include "core/BalanceAmount.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/BaseElementImage.h"
#include "screens/BaseGroupLandscapeWidgetElements.h"
#include "screens/GroupLandscapeWidgetGroups.h"
#include "screens/ReactionAttempt.h"
#include "screens/ScreenServices.h"
#include "shop/Commodity.h"
#include "ui/PaneControllerWidget.h"
#include "graphics/ScreenScaler.h"

#include <cmath>
#include <functional>

namespace {

const char* const kGamePane = "game";
const char* const kSearchPane = "search_panel";
const char* const kHintPane = "hint1";
const char* const kLogPane = "log_panel";
const char* const kFieldTransition = "crossfade2";
// Completed with "1" or "2" to name the two effects of a failed reaction, so that later code can
// find and remove them by name.
const char* const kWrongPrefix = "wrong_";
const char* const kSelectionEffect = "selection";

EventValue fieldSender(BaseGroupLandscapeGameWidget* field)
{
    return EventValue(field);
}

void sendGroupEvent(const std::string& group, int side, const char* action)
{
    // The document is a local passed by address, so that address is good only until this function
    // returns.
    Json document("");
    document.add("group_id", JSON_STRING).setString(group);
    document.add("page_id", JSON_INT).setInt(side);
    document.add("action", JSON_STRING).setString(action);
    sendNamedEvent("e_group", EventValue(), EventValue(&document));
}

// Null without a game flow or without a current game, so each caller tests the result.
Game* fieldGame()
{
    GameFlow* flow = ScreenServices::gameFlow();
    return flow != nullptr ? flow->getCurrentGame() : nullptr;
}

// The place of a picture on the screen: its bounds' size at its origin in
// root coordinates.
ofRectangle fieldScreenRect(const BaseElementImage* picture)
{
    if (picture == nullptr)
        return ofRectangle();
    const ofRectangle bounds = picture->getBounds();
    const ofPoint origin = picture->convertPointTo(nullptr, ofPoint(bounds.x, bounds.y));
    return ofRectangle(origin.x, origin.y, bounds.width, bounds.height);
}

// The field's part in a reaction attempt.
class FieldAttemptHooks : public ReactionAttempt::Hooks {
public:

    // The pictures are held by weak links because the attempt may outlast them; a dead one then
    // reads as null. The field is a plain reference and has to be alive whenever a hook is called.
    FieldAttemptHooks(BaseGroupLandscapeGameWidget& field, BaseElementImage* target, BaseElementImage* dragged,
                      std::function<void()> failure, std::function<void()> lightShort)
        : field_(field), target_(target), dragged_(dragged), failure_(std::move(failure)),
          lightShort_(std::move(lightShort))
    {
    }

    void beforeLookup() override { field_.beforeReactionLookup(target_.get(), dragged_.get()); }
    void showFailure() override { failure_(); }
    void lightShort() override { lightShort_(); }
    void groupOpened() override
    {
        // The reward for a newly opened group is paid in the main game only.
        Game* game = fieldGame();
        if (game == nullptr || !game->isMainGame())
            return;
        Config* config = ScreenServices::config();
        static const std::string kKey = "initgame_params_new_group_reward";
        uint64_t reward = 0;
        Commodity* mana = ScreenServices::commodity("mana");
        // The setting is read only when both the commodity and the config exist, and nothing is
        // added when `readSetting` returns false.
        if (mana != nullptr && config != nullptr && BalanceAmount::readSetting(kKey, config->getString(kKey), reward))
            mana->add(reward, false);
    }
    DialogDelegate* pairMessageDelegate() override { return &field_; }

private:
    BaseGroupLandscapeGameWidget& field_;
    WeakRef<BaseElementImage> target_;
    WeakRef<BaseElementImage> dragged_;
    std::function<void()> failure_;
    std::function<void()> lightShort_;
};

} // namespace

BaseGroupLandscapeGameWidget::BaseGroupLandscapeGameWidget() : dragLayer_("drag_layer"), inputBlocker_("input_blocker")
{
    inputBlocker_.setEnabled(true);
    // It takes the touches over the screen and does nothing with them, not even a sound.
    inputBlocker_.setClickSound(std::string());
    resetInteraction();
}

BaseGroupLandscapeGameWidget::~BaseGroupLandscapeGameWidget()
{
    animations_.clear();
    // The controllers hold this field as their delegate, so it has to be taken back before the
    // object is gone.
    releasePaneControllers();
    deleteDragCopy();
    // The blocker and the drag layer are members, not heap widgets, yet they hang in the widget
    // tree. They leave their parents before their storage goes; the blocker may hang on the
    // current screen rather than on this field.
    inputBlocker_.detachFromParent();
    dragLayer_.detachFromParent();
}

// Only forgets the four links. It deletes no copy, shows no hidden source and unmarks no
// selection; `endDrag` and `clearSelection` do that work.
void BaseGroupLandscapeGameWidget::resetInteraction()
{
    dragSource_.reset();
    dragCopy_.reset();
    selected_.reset();
    hoverTarget_.reset();
}

// ---------------------------------------------------------------- sides

std::string BaseGroupLandscapeGameWidget::getSideName(int side) const
{
    // Child widgets are looked up by this name: side 1 gives "right", which `getSearchButton`
    // turns into "search_button_right". Other numbers give an empty name.
    return side == 0 ? "left" : side == 1 ? "right" : std::string();
}

PaneControllerWidget* BaseGroupLandscapeGameWidget::getPaneController(int side)
{
    // The index operator adds an empty link for a side that was never set up. The result is then
    // null, and the side appears in `getPaneControllers` with a null value.
    return paneControllers_[side].get();
}

// Null when the side was not set up or when its controller had no groups pane.
GroupLandscapeWidgetGroups* BaseGroupLandscapeGameWidget::getGroupPane(int side) const
{
    auto found = sidePanes_.find(side);
    return found != sidePanes_.end() ? found->second.first.get() : nullptr;
}

BaseGroupLandscapeWidgetElements* BaseGroupLandscapeGameWidget::getElementPage(int side) const
{
    auto found = sidePanes_.find(side);
    return found != sidePanes_.end() ? found->second.second.get() : nullptr;
}

GroupLandscapeWidgetGroups* BaseGroupLandscapeGameWidget::getGroupPaneOf(BaseGroupLandscapeWidgetElements* page)
{
    // The null test matters: without it a null page would match a side whose own page link is
    // empty, and that side's groups pane would be returned.
    for (const auto& [side, links] : sidePanes_)
        if (page != nullptr && links.second.get() == page)
            return links.first.get();
    return nullptr;
}

// A null pane gives a null page, which `openGroup` relies on to stop before it uses the pane.
BaseGroupLandscapeWidgetElements* BaseGroupLandscapeGameWidget::getElementPageOf(GroupLandscapeWidgetGroups* pane)
{
    for (const auto& [side, links] : sidePanes_)
        if (pane != nullptr && links.first.get() == pane)
            return links.second.get();
    return nullptr;
}

// A snapshot of raw pointers. A value is null when its controller was not found or has died since,
// so callers must test each one.
std::map<int, PaneControllerWidget*> BaseGroupLandscapeGameWidget::getPaneControllers() const
{
    std::map<int, PaneControllerWidget*> out;
    for (const auto& [side, link] : paneControllers_)
        out[side] = link.get();
    return out;
}

std::map<int, BaseGroupLandscapeGameWidget::SidePanes> BaseGroupLandscapeGameWidget::getSidePanes() const
{
    std::map<int, SidePanes> out;
    for (const auto& [side, links] : sidePanes_)
        out[side] = SidePanes(links.first.get(), links.second.get());
    return out;
}

JButton* BaseGroupLandscapeGameWidget::getSearchButton(int side)
{
    return findChildAs<JButton>("search_button_" + getSideName(side), false);
}

void BaseGroupLandscapeGameWidget::setupSearchButton(int side)
{
    if (JButton* button = getSearchButton(side))
        button->setDelegate(this);
}

// Both results are null without a controller or without its "game" pane; otherwise each of the two
// can be missing by itself.
BaseGroupLandscapeGameWidget::SidePanes BaseGroupLandscapeGameWidget::findSidePanes(PaneControllerWidget* controller)
{
    Widget* pane = controller != nullptr ? controller->getPane(kGamePane) : nullptr;
    if (pane == nullptr)
        return SidePanes(nullptr, nullptr);
    return SidePanes(pane->findChildAs<GroupLandscapeWidgetGroups>("groups", true),
                     pane->findChildAs<BaseGroupLandscapeWidgetElements>("elements", true));
}

void BaseGroupLandscapeGameWidget::setupSide(int side)
{
    auto* found = findChildAs<PaneControllerWidget>(getSideName(side), true);
    WeakRef<PaneControllerWidget>& entry = paneControllers_[side];
    // A first entry stays; a dead one counts as absent and is filled again.
    if (entry.get() == nullptr)
        entry.reset(found);
    PaneControllerWidget* controller = entry.get();
    if (controller == nullptr)
        return;
    SidePanes panes = findSidePanes(controller);
    // A side starts with its groups showing and its page hidden; a side without groups shows its
    // page at once. The page's visibility counts as state, because `showGroupOnSide` takes a
    // hidden page to mean that no group is open.
    if (panes.first != nullptr) {
        panes.first->setSide(side);
        panes.first->setVisible(true);
        panes.first->setOwner(this);
        if (panes.second != nullptr)
            panes.second->setVisible(false);
    } else if (panes.second != nullptr) {
        panes.second->setVisible(true);
    }
    if (panes.second != nullptr)
        panes.second->setOwner(this);
    // Reached only with a live controller, so a side without one gets no entry at all, while a
    // missing pane or page is stored as an empty link.
    sidePanes_[side] = SideLinks(panes.first, panes.second);
    controller->setDelegate(this);
}

// Only the delegate is taken back. The links stay, so the next `setupSide` finds the same
// controllers again if they still live. Using `find` keeps this from adding empty entries for
// sides that were never set up.
void BaseGroupLandscapeGameWidget::releasePaneControllers()
{
    for (int side : {0, 1}) {
        auto found = paneControllers_.find(side);
        if (found != paneControllers_.end())
            if (PaneControllerWidget* controller = found->second.get())
                controller->setDelegate(nullptr);
    }
}

// Climbs from the widget through its parents until it meets one of the two element pages. A widget
// outside both gives -1, and `selectElement` then leaves `selectedSide_` as it was.
int BaseGroupLandscapeGameWidget::sideOfWidget(const Widget* widget) const
{
    BaseGroupLandscapeWidgetElements* left = getElementPage(0);
    BaseGroupLandscapeWidgetElements* right = getElementPage(1);
    for (const Widget* w = widget; w != nullptr; w = w->getParent()) {
        if (left != nullptr && w == left)
            return 0;
        if (right != nullptr && w == right)
            return 1;
    }
    return -1;
}

// ---------------------------------------------------------------- appearance and frames

void BaseGroupLandscapeGameWidget::willAppear()
{
    Widget::willAppear();
    // `setupSide` returns early for a side without a controller, so an entry from an earlier
    // appearance would otherwise stay behind.
    sidePanes_.clear();
    setupSide(0);
    setupSide(1);
    // The layer is a member that is added anew at each appearance, so it first leaves the parent
    // it may still have. It stays hidden until a touch creates a copy.
    dragLayer_.detachFromParent();
    addChild(&dragLayer_, 2000, true);
    dragLayer_.setFrame(getBounds());
    dragLayer_.setVisible(false);
    setupSearchButton(0);
    setupSearchButton(1);
    // Answered in `onEvent` and dropped by `unsubscribeAll` in `didDisappear`.
    subscribe("e_open_group");
}

void BaseGroupLandscapeGameWidget::didDisappear()
{
    removeInputBlocker();
    releasePaneControllers();
    unsubscribeAll();
    // Deletes a copy still in the air and shows its source again, so that no picture stays hidden
    // for the next appearance.
    endDrag();
    clearSelection();
    // `clearSelection` has already removed the selection effect; this drops what is left, such as
    // the wobbles of a failed reaction.
    animations_.clear();
    dragLayer_.detachFromParent();
    Widget::didDisappear();
}

// True while a controller reports itself busy or a groups pane or page is animating. The field's
// own `animations_` do not count, so a swinging selection does not hold the queue back.
bool BaseGroupLandscapeGameWidget::isBusy()
{
    for (int side : {0, 1}) {
        auto found = paneControllers_.find(side);
        if (found != paneControllers_.end())
            if (PaneControllerWidget* controller = found->second.get(); controller != nullptr && controller->isBusy())
                return true;
    }
    for (const auto& [side, links] : sidePanes_) {
        if (GroupLandscapeWidgetGroups* pane = links.first.get(); pane != nullptr && pane->isAnimating())
            return true;
        if (BaseGroupLandscapeWidgetElements* page = links.second.get(); page != nullptr && page->isAnimating())
            return true;
    }
    for (const auto& [side, link] : paneControllers_)
        if (PaneControllerWidget* controller = link.get(); controller != nullptr && controller->isBusy())
            return true;
    return false;
}

void BaseGroupLandscapeGameWidget::update(JTime elapsed)
{
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->update(elapsed);
    // Read before anything advances, so that the frame in which the last movement ends can be told
    // from a frame that was idle from the start.
    const bool wasBusy = isBusy();
    animations_.update(elapsed);
    Widget::update(elapsed);
    if (isBusy())
        return;
    // Reached only when nothing moves any more. False means the front record has not reached its
    // layout yet and stays for a later frame.
    const bool done = processQueue();
    // An idle frame with an empty queue also gives `done`, so without `wasBusy` the layout change
    // would be announced on every idle frame. With it the news goes out once, in the frame where
    // movement stops and no record is left waiting for its groups.
    if (wasBusy && done) {
        CommandDispatcher::instance().dispatch(Command("grp_layout_changed", {}, "layout_groups"));
        sendNamedEvent("event_group_layout_changed", fieldSender(this));
    }
}

void BaseGroupLandscapeGameWidget::describe(std::string& out) const
{
    // The cast is needed because `isBusy` is not const. An idle field with two waiting records and
    // no pictures marked adds " busy=0 queue=2 selected=- hover=-" and then the top level flag.
    auto* self = const_cast<BaseGroupLandscapeGameWidget*>(this);
    BaseElementImage* selected = selected_.get();
    BaseElementImage* hover = hoverTarget_.get();
    out += self->isBusy() ? " busy=1" : " busy=0";
    out += " queue=" + std::to_string(queue_.size());
    out += " selected=" + (selected != nullptr ? selected->getElementName() : std::string("-"));
    out += " hover=" + (hover != nullptr ? hover->getElementName() : std::string("-"));
    out += self->isAtTopLevel() ? " top=1" : " top=0";
}

// ---------------------------------------------------------------- the queue

void BaseGroupLandscapeGameWidget::queueOperation(bool showLeft, bool showRight, const std::string& leftGroup,
                                                  const std::string& rightGroup, bool react,
                                                  const std::string& leftElement, const std::string& rightElement)
{
    // Nothing changes until `update` reaches the record. A false show flag leaves that side as it
    // is; a true flag with an empty group name asks for the side to be closed.
    queue_.push_back(GroupLayoutOperation{showLeft, showRight, leftGroup, rightGroup, react, leftElement, rightElement});
}

void BaseGroupLandscapeGameWidget::queueShowGroups(bool showLeft, const std::string& leftGroup, bool showRight,
                                                   const std::string& rightGroup)
{
    queueOperation(showLeft, showRight, leftGroup, rightGroup, false, std::string(), std::string());
}

void BaseGroupLandscapeGameWidget::closeGroups()
{
    queueOperation(true, true, std::string(), std::string(), false, std::string(), std::string());
}

// Any side other than 1 counts as the left one: `closeGroup(1)` sets the flags to false and true,
// `closeGroup(0)` to true and false.
void BaseGroupLandscapeGameWidget::closeGroup(int side)
{
    queueOperation(side != 1, side == 1, std::string(), std::string(), false, std::string(), std::string());
}

void BaseGroupLandscapeGameWidget::queueSelectElement(const std::string& element, int side)
{
    // With both show flags false the record changes no layout; it only waits behind the earlier
    // ones, so a group queued before it is open by the time the element is looked up. A side other
    // than 0 or 1 leaves both names empty, and the record passes without effect.
    queueOperation(false, false, std::string(), std::string(), false, side == 0 ? element : std::string(),
                   side == 1 ? element : std::string());
}

// Handles one record at most for each call. True means the queue was empty or the front record was
// finished, even if more records follow; false means a side is still on its way.
bool BaseGroupLandscapeGameWidget::processQueue()
{
    if (queue_.empty())
        return true;
    // A copy, because `pop_front` below destroys the queued record while its element names are
    // still needed.
    const GroupLayoutOperation record = queue_.front();
    bool reached = true;
    if (record.showLeft)
        reached = stepShowGroup(0, record.leftGroup, false);
    if (record.showRight)
        reached = stepShowGroup(1, record.rightGroup, false) && reached;
    if (!reached)
        return false;
    // The record leaves before its elements are handled: a reaction may leave
    // the screen, and the spotlight's blocker goes with the record.
    queue_.pop_front();
    if (record.react) {
        removeInputBlocker();
        reactByNames(record.leftElement, record.rightElement);
    } else {
        // The field has a single selection, and `selectElement` clears the earlier one, so when
        // both names are found the right picture ends up selected.
        if (!record.leftElement.empty())
            selectElementByName(getElementPage(0), record.leftElement);
        if (!record.rightElement.empty())
            selectElementByName(getElementPage(1), record.rightElement);
    }
    return true;
}

void BaseGroupLandscapeGameWidget::showGroupOnSide(int side, const std::string& group, bool immediate)
{
    PaneControllerWidget* controller = getPaneController(side);
    if (controller != nullptr && controller->getCurrentPane() != kGamePane)
        showPane(side, kGamePane, kFieldTransition);
    BaseGroupLandscapeWidgetElements* page = getElementPage(side);
    // A hidden page still may carry a group name, so it counts as showing nothing.
    const std::string shown = page != nullptr && page->isVisible() ? page->getGroupName() : std::string();
    if (shown == group)
        return;
    // The old group's closing and the new group's opening start in the same call; the second does
    // not wait for the first to end.
    if (!shown.empty())
        closeGroupPane(page, shown, immediate);
    openGroup(getGroupPane(side), group, immediate);
}

// ---------------------------------------------------------------- groups

bool BaseGroupLandscapeGameWidget::selectionInside(const Widget* page) const
{
    BaseElementImage* selected = selected_.get();
    // The common ancestor is the page itself exactly when the selected picture lies within that
    // page.
    return selected != nullptr && page != nullptr && Widget::commonAncestor(selected, page) == page;
}

void BaseGroupLandscapeGameWidget::openGroup(GroupLandscapeWidgetGroups* pane, const std::string& group, bool immediate)
{
    // Stands before the page test, so the group is removed here even when the side has no page to
    // open.
    if (Game* game = fieldGame())
        game->NewElementMng::remove(group);
    BaseGroupLandscapeWidgetElements* page = getElementPageOf(pane);
    // The selection belongs to the group about to be replaced, so it ends before `setGroup`. A
    // selection on the other side stays.
    if (selectionInside(page))
        clearSelection();
    // Also covers a null pane, whose page lookup gives null; `pane` can be used freely below.
    if (page == nullptr)
        return;
    const int side = pane->getSide();
    page->setSide(side);
    page->setGroup(group);
    animations_.remove(kWrongPrefix + std::to_string(side + 1));
    pane->StringStringProperty::set("current_group", group);
    const ofRectangle placeholder = page->getGroupPlaceholderRect();
    // The placeholder is measured in the page's coordinates but the groups pane animates toward
    // it, so its corner is converted into the pane's. With an unscaled page 100 to the right of
    // the pane, a corner at (10, 20) becomes (110, 20).
    const ofPoint origin = pane->convertPointFrom(page, ofPoint(placeholder.x, placeholder.y));
    const ofRectangle rect(origin.x, origin.y, placeholder.width, placeholder.height);
    // An immediate opening takes the same path with a length of zero, so the state set and the
    // event sent are the same either way.
    const double seconds = immediate ? 0.0 : kGroupSeconds;
    pane->animateOpenGroup(group, rect, seconds, 0.0);
    page->animateOpen(group, seconds);
    sendGroupEvent(group, side, "open");
    page->setVisible(true);
}

void BaseGroupLandscapeGameWidget::closeGroupPane(BaseGroupLandscapeWidgetElements* page, const std::string& group,
                                                  bool immediate)
{
    if (page == nullptr)
        return;
    if (selectionInside(page))
        clearSelection();
    // Without a groups pane there is no closing animation and no "close" event, but a drag is
    // still ended below.
    if (GroupLandscapeWidgetGroups* pane = getGroupPaneOf(page)) {
        pane->StringStringProperty::set("current_group", std::string());
        const ofRectangle placeholder = page->getGroupPlaceholderRect();
        const ofPoint origin = pane->convertPointFrom(page, ofPoint(placeholder.x, placeholder.y));
        const ofRectangle rect(origin.x, origin.y, placeholder.width, placeholder.height);
        const double seconds = immediate ? 0.0 : kGroupSeconds;
        pane->animateCloseGroup(group, rect, seconds);
        page->animateClose(group, seconds);
        sendGroupEvent(group, pane->getSide(), "close");
    }
    // The dragged picture may lie on the page that is closing, so the drag does not go on past it.
    endDrag();
}

// Puts a side straight into its open state: groups hidden, page shown, an opening of zero length.
// Unlike `openGroup` it neither sends "e_group" nor writes "current_group" here.
void BaseGroupLandscapeGameWidget::openGroupAt(int side, const std::string& group)
{
    BaseGroupLandscapeWidgetElements* page = getElementPage(side);
    if (page == nullptr)
        return;
    page->setSide(side);
    page->setGroup(group);
    selected_.reset();
    if (GroupLandscapeWidgetGroups* pane = getGroupPane(side))
        pane->setVisible(false);
    page->setVisible(true);
    page->animateOpen(group, 0.0);
    PaneControllerWidget* controller = getPaneController(side);
    if (controller != nullptr && controller->getCurrentPane() != kGamePane)
        showPane(side, kGamePane, kFieldTransition);
}

void BaseGroupLandscapeGameWidget::spotlightElementOnSide(int side, const std::string& group,
                                                          const std::string& element)
{
    setLayoutDirty();
    const ScreenScaler& scaler = ScreenScaler::instance();
    // The blocker must cover the whole screen and not just the field, so its frame is taken from
    // the screen size in pixels, converted to design units.
    inputBlocker_.setFrame(scaler.screenRectToDesign(ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.getScreenWidth()),
                                                                 static_cast<float>(scaler.getScreenHeight()))));
    ScreenServices* services = ScreenServices::instance();
    Widget* screen = services != nullptr ? services->getCurrentScreen() : nullptr;
    // It hangs on the current screen so that it also covers what lies beside the field, and it is
    // moved only when it has another parent. It stays until `removeInputBlocker`, for example when
    // a queued reaction comes up.
    if (screen != nullptr && inputBlocker_.getParent() != screen) {
        inputBlocker_.detachFromParent();
        screen->addChild(&inputBlocker_, 2000, true);
    }
    PaneControllerWidget* controller = getPaneController(side);
    if (controller != nullptr && controller->getCurrentPane() != kGamePane) {
        showPane(side, kGamePane, kFieldTransition);
        controller->update(JTime::zero);
    }
    BaseGroupLandscapeWidgetElements* page = getElementPage(side);
    if (page == nullptr)
        return;
    page->setGroup(group);
    // This stops the selection effect along with the others. The link is then dropped without the
    // "event_element_selected" that `clearSelection` would send.
    animations_.clear();
    selected_.reset();
    const ofRectangle rect = page->getGroupPlaceholderRect();
    // The sides play one after the other: the left runs from 0 to `kSpotlightSeconds`, and the
    // right starts at the moment the left ends.
    const double delay = side == 0 ? 0.0 : kSpotlightSeconds;
    if (GroupLandscapeWidgetGroups* pane = getGroupPane(side))
        pane->animateOpenGroup(group, rect, kSpotlightSeconds, delay);
    page->spotlightElement(element, kSpotlightSeconds, delay);
}

// ---------------------------------------------------------------- panes

void BaseGroupLandscapeGameWidget::showPane(int side, const std::string& pane, const std::string& transition)
{
    // The button reads "close" while the search or hint pane is up. The log panel opened from the
    // search flips the state instead, so "close" becomes empty and the next such call makes it
    // "close" again.
    if (JButton* button = getSearchButton(side)) {
        if (pane == kSearchPane || pane == kHintPane)
            button->setState("close");
        else if (pane == kLogPane && lastPane_ == kSearchPane)
            button->setState(button->getState().empty() ? "close" : "");
        else
            button->setState("");
    }
    // A selection lasts only while its side keeps its elements in view; switching the other side
    // leaves it alone.
    if (side == selectedSide_ && pane != "elements")
        clearSelection();
    if (PaneControllerWidget* controller = getPaneController(side))
        controller->showPane(pane, transition);
    // The log panel is not remembered, so `lastPane_` still names the pane it was opened from,
    // which the flip above depends on.
    if (pane != kLogPane)
        lastPane_ = pane;
    // Keeps the name of the element being dragged at the moment of the switch, because
    // `paneChanged` reports it and ends the drag.
    rememberedElement_.clear();
    if (BaseElementImage* source = dragSource_.get())
        rememberedElement_ = source->getElementName();
}

void BaseGroupLandscapeGameWidget::paneChanged(PaneControllerWidget* controller, const std::string& pane)
{
    // Anything but the left controller, null included, is reported as page 1.
    const int page = controller != nullptr && controller == getPaneController(0) ? 0 : 1;
    Json document("");
    document.add("page", JSON_INT).setInt(page);
    document.add("name", JSON_STRING).setString(pane);
    document.add("element", JSON_STRING).setString(rememberedElement_);
    sendNamedEvent("e_change_landscape_page", fieldSender(this), EventValue(&document));
    // The name serves one report only; a later pane change without a drag reports an empty
    // element.
    rememberedElement_.clear();
    endDrag();
}

void BaseGroupLandscapeGameWidget::buttonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    int side = -1;
    if (button->getName() == "search_button_left")
        side = 0;
    else if (button->getName() == "search_button_right")
        side = 1;
    if (side < 0)
        return;
    PaneControllerWidget* controller = getPaneController(side);
    // Clicks during a pane change are dropped, so the current pane read below is a settled one.
    if (controller != nullptr && controller->isBusy())
        return;
    const std::string current = controller != nullptr ? controller->getCurrentPane() : std::string();
    // Both the hint and the search go back, but only leaving the search sends
    // "e_search_panel_close". From any other pane the click opens the search.
    if (current == kHintPane) {
        showPane(side, "back", kFieldTransition);
    } else if (current == kSearchPane) {
        showPane(side, "back", kFieldTransition);
        sendNamedEvent("e_search_panel_close", fieldSender(this), EventValue(side));
    } else {
        showPane(side, kSearchPane, kFieldTransition);
        sendNamedEvent("e_search_panel_open", fieldSender(this), EventValue(side));
    }
}

bool BaseGroupLandscapeGameWidget::onEvent(const Event& event)
{
    // While effects of the field are unfinished the event is refused and not kept for later.
    if (event.name != "e_open_group" || !animations_.isFinished())
        return false;
    const std::vector<std::string>* list = event.data.list();
    if (list == nullptr || list->size() < 2)
        return false;
    // The list holds the group name and then the side: "left" means side 0 and any other word side
    // 1. The step is made at once, past the queue.
    stepShowGroup((*list)[1] == "left" ? 0 : 1, (*list)[0], false);
    return true;
}

// ---------------------------------------------------------------- touches

bool BaseGroupLandscapeGameWidget::pictureIsGhost(const BaseElementImage* picture) const
{
    Game* game = fieldGame();
    if (picture == nullptr || game == nullptr)
        return false;
    // A picture is a ghost when its element is among the available ones and has ghost time left.
    // An unknown name counts as an ordinary element.
    const Game::ElementMap& available = game->getAvailableElements();
    auto found = available.find(picture->getElementName());
    return found != available.end() && found->second->getGhostTime() > 0;
}

void BaseGroupLandscapeGameWidget::deleteDragCopy()
{
    BaseElementImage* copy = dragCopy_.get();
    // The link is emptied before the delete, so code that runs during the destruction cannot reach
    // the dying copy. Without a copy the delete does nothing.
    dragCopy_.reset();
    delete copy;
}

void BaseGroupLandscapeGameWidget::elementTouchDown(BaseElementImage* picture, const ofPoint& point)
{
    // Ends a drag that may still be open, so that there is never more than one copy and no earlier
    // source stays hidden.
    endDrag();
    // A ghost cannot be dragged. No copy or source is set for it, and `elementTouchUp` makes the
    // offer from the picture it is given.
    if (picture == nullptr || pictureIsGhost(picture))
        return;
    BaseElementImage* selected = selected_.get();
    // The selected picture may be in mid-swing, so it is levelled before its corner is converted
    // into the layer's coordinates.
    if (picture == selected)
        picture->setRotation(Angle());
    else
        touchedOtherElement(selected, picture);
    for (const char* digit : {"1", "2"}) {
        const std::string name = std::string(kWrongPrefix) + digit;
        if (Effector* wobble = animations_.find(name)) {
            // Advances the effect one second beyond its length before removal, so that it runs to
            // its end and is not cut off in mid-swing.
            wobble->update(wobble->getDuration() + JTime::fromSeconds(1.0));
            animations_.remove(name);
        }
    }
    BaseElementImage* copy = createDragCopy(picture->getElement(), "drag");
    // Nothing has been hidden or stored yet, so a missing copy simply means no drag.
    if (copy == nullptr)
        return;
    dragCopy_.reset(copy);
    dragOrigin_ = dragLayer_.convertPointFrom(picture, ofPoint(0.0f, 0.0f));
    copy->setPosition(dragOrigin_);
    copy->setDelegate(this);
    const ofRectangle bounds = picture->getBounds();
    // The copy grows around the picture's centre, so its corner moves back by half the growth.
    // With a scale of 1.2 a width of 100 grows by 20 and the corner shifts left by 10.
    dragOrigin_.x -= bounds.width * (kDragScale - 1.0f) * 0.5f;
    dragOrigin_.y -= bounds.height * (kDragScale - 1.0f) * 0.5f;
    copy->setPosition(dragOrigin_);
    copy->setSize(ofRectangle(0.0f, 0.0f, bounds.width * kDragScale, bounds.height * kDragScale));
    dragLayer_.addChild(copy, 0, true);
    dragLayer_.setVisible(true);
    touchDownPoint_ = point;
    dragSource_.reset(picture);
    // The source is only hidden and keeps its place on the page; `endDrag` shows it again.
    picture->setVisible(false);
    ScreenServices::playSound("element_click");
    sendJEvent("e_user_interaction", fieldSender(this), "{}");
    sendNamedEvent("event_element_down", fieldSender(this), EventValue(copy));
}

void BaseGroupLandscapeGameWidget::elementTouchMoved(BaseElementImage*, const ofPoint& point)
{
    BaseElementImage* copy = dragCopy_.get();
    if (copy == nullptr)
        return;
    const float dx = point.x - touchDownPoint_.x;
    const float dy = point.y - touchDownPoint_.y;
    // The offset is counted from the point of touch and not from the last move, so rounding does
    // not add up. A touch at (50, 50) that is now at (80, 40) puts the copy 30 to the right of and
    // 10 above its origin.
    copy->setPosition(ofPoint(dragOrigin_.x + dx, dragOrigin_.y + dy, dragOrigin_.z));
    if (std::sqrt(dx * dx + dy * dy) > 1.1920929e-7f)
        sendNamedEvent("event_element_drag", fieldSender(this), EventValue(copy));
    BaseElementImage* candidate = nullptr;
    float fraction = 0.0f;
    for (int side : {0, 1}) {
        BaseGroupLandscapeWidgetElements* page = getElementPage(side);
        // The left page is asked first; the right one is asked only when the left has no
        // candidate.
        if (candidate == nullptr && page != nullptr && page->isVisible())
            candidate = page->findDropTarget(copy, fraction);
    }
    // The old target shrinks back when another candidate takes over or the overlap is no more than
    // `kHoverFraction`. While the same target stays well covered it keeps its enlarged scale.
    if (candidate != hoverTarget_.get() || fraction <= kHoverFraction)
        clearHoverTarget();
    if (fraction > kHoverFraction && acceptTarget(candidate, copy)) {
        hoverTarget_.reset(candidate);
        if (candidate != nullptr)
            candidate->setScale(kDragScale);
    }
}

void BaseGroupLandscapeGameWidget::elementTouchUp(BaseElementImage* picture, const ofPoint& point)
{
    // Listeners of the event and a reaction may destroy this field, so the link is tested after
    // each of them before a member is used again.
    WeakRef<BaseGroupLandscapeGameWidget> alive(this);
    BaseElementImage* copy = dragCopy_.get();
    sendNamedEvent("event_element_up", fieldSender(this), copy != nullptr ? EventValue(copy) : EventValue());
    if (alive.get() == nullptr)
        return;
    BaseElementImage* hover = hoverTarget_.get();
    // Read again because a listener of the event above may have ended the drag and deleted the
    // copy.
    copy = dragCopy_.get();
    if (picture != nullptr && pictureIsGhost(picture)) {
        offerGhostElement(picture->getElement());
    } else if (hover != nullptr) {
        if (pictureIsGhost(hover)) {
            offerGhostElement(hover->getElement());
        } else {
            // The hover target was accepted while the copy moved, so the two pictures can react
            // directly.
            tryReaction(hover, dragSource_.get());
            if (alive.get() == nullptr)
                return;
            clearSelection();
        }
    } else if (copy != nullptr) {
        const float dx = point.x - touchDownPoint_.x;
        const float dy = point.y - touchDownPoint_.y;
        const float width = copy->getFrame().width;
        // A release less than the copy's width from the start counts as a tap; comparing squares
        // avoids a root. With a width of 60, a move of (30, 40) gives 2500 against 3600 and is a
        // tap, while (50, 40) gives 4100 and only puts the picture back.
        if (dx * dx + dy * dy < width * width) {
            BaseElementImage* selected = selected_.get();
            BaseElementImage* source = dragSource_.get();
            if (selected != nullptr) {
                // A tap on the selected picture unselects it; a tap on another one reacts the two,
                // and the selection ends whatever came of it.
                if (source == selected || picture == selected) {
                    clearSelection();
                } else {
                    tryReaction(selected, source);
                    if (alive.get() == nullptr)
                        return;
                    clearSelection();
                }
            } else if (source != nullptr) {
                selectElement(source);
            }
        }
    }
    if (alive.get() == nullptr)
        return;
    clearHoverTarget();
    endDrag();
    dragLayer_.setVisible(false);
}

// Breaks a touch off: listeners hear the same event as on a release and the drag is cleaned up,
// but nothing reacts and nothing gets selected.
void BaseGroupLandscapeGameWidget::resetTouches()
{
    BaseElementImage* copy = dragCopy_.get();
    sendNamedEvent("event_element_up", fieldSender(this), copy != nullptr ? EventValue(copy) : EventValue());
    clearHoverTarget();
    endDrag();
    dragLayer_.setVisible(false);
    Widget::resetTouches();
}

void BaseGroupLandscapeGameWidget::endDrag()
{
    // The event without a picture marks the end of a drag and is sent only when a copy existed.
    // Without a drag the method does nothing, so it can be called at any time. Hiding the layer
    // and clearing the hover target are left to the callers.
    if (dragCopy_.get() != nullptr) {
        deleteDragCopy();
        sendNamedEvent("event_element_drag", fieldSender(this));
    }
    if (BaseElementImage* source = dragSource_.get())
        source->setVisible(true);
    dragSource_.reset();
}

void BaseGroupLandscapeGameWidget::selectElement(BaseElementImage* picture)
{
    clearSelection();
    // The picture to mark may differ from the one passed in. When it is null the old selection is
    // already gone and nothing is selected.
    BaseElementImage* target = getSelectionTarget(picture);
    selected_.reset(target);
    if (target == nullptr)
        return;
    const ofRectangle bounds = target->getBounds();
    // The picture swings around its middle: bounds of 80 by 60 at the origin give the pivot (40,
    // 30).
    auto* wobble = new EffectorImageRotateSin(
        target, ofPoint(bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f), 10.0f, 5.0f);
    target->setSelected(true);
    animations_.addNamed(kSelectionEffect, wobble, true);
    const int side = sideOfWidget(target);
    if (side >= 0)
        selectedSide_ = side;
    sendNamedEvent("event_element_selected", fieldSender(this), EventValue(target));
}

void BaseGroupLandscapeGameWidget::clearSelection()
{
    // The effect goes first, otherwise it could turn the picture again after it has been levelled.
    animations_.remove(kSelectionEffect);
    if (BaseElementImage* selected = selected_.get()) {
        selected->setSelected(false);
        selected->setRotation(Angle());
    }
    selected_.reset();
    // Sent without a picture even when nothing was selected. `selectElement` starts here, so its
    // listeners hear the empty event first and then the new picture.
    sendNamedEvent("event_element_selected", fieldSender(this));
}

void BaseGroupLandscapeGameWidget::clearHoverTarget()
{
    if (BaseElementImage* hover = hoverTarget_.get())
        hover->setScale(1.0f);
    hoverTarget_.reset();
}

void BaseGroupLandscapeGameWidget::selectElementByName(BaseGroupLandscapeWidgetElements* page,
                                                       const std::string& element)
{
    if (page == nullptr)
        return;
    // When the page has no such picture, the present selection stays.
    if (BaseElementImage* picture = page->findElementPicture(element))
        selectElement(picture);
}

void BaseGroupLandscapeGameWidget::reactByNames(const std::string& leftElement, const std::string& rightElement)
{
    BaseGroupLandscapeWidgetElements* left = getElementPage(0);
    BaseGroupLandscapeWidgetElements* right = getElementPage(1);
    BaseElementImage* a = left != nullptr ? left->findElementPicture(leftElement) : nullptr;
    if (right == nullptr)
        return;
    BaseElementImage* b = right->findElementPicture(rightElement);
    // Each name is looked up only on its own side, and nothing happens unless both pictures are
    // found.
    if (a != nullptr && b != nullptr)
        tryReaction(a, b);
}

// ---------------------------------------------------------------- the attempt and the ghost offer

void BaseGroupLandscapeGameWidget::startMissWobbles(BaseElementImage* target, BaseElementImage* dragged)
{
    const ofPoint speed(15.0f, 0.0f, 0.0f);
    const ofPoint limit(4.0f, 0.0f, 0.0f);
    // The two effects differ only in the sign of one offset, which makes them mirror each other.
    // `elementTouchDown` looks for these names to finish them early.
    animations_.addNamed(std::string(kWrongPrefix) + "1",
                         new EffectorWidgetMoveSin(target, speed, ofPoint(5.0f, 0.0f, 0.0f), limit), true);
    animations_.addNamed(std::string(kWrongPrefix) + "2",
                         new EffectorWidgetMoveSin(dragged, speed, ofPoint(-5.0f, 0.0f, 0.0f), limit), true);
}

void BaseGroupLandscapeGameWidget::tryReaction(BaseElementImage* target, BaseElementImage* dragged)
{
    if (target == nullptr || dragged == nullptr)
        return;
    // An intercepted pair is handled elsewhere and skips both `acceptTarget` and the attempt.
    if (interceptReaction(target, dragged)) {
        handleInterceptedReaction(target, dragged);
        return;
    }
    if (!acceptTarget(target, dragged))
        return;
    // The failure hook may run after the pictures are gone, so the lambda captures weak links and
    // not the bare pointers.
    WeakRef<BaseElementImage> targetLink(target);
    WeakRef<BaseElementImage> draggedLink(dragged);
    FieldAttemptHooks hooks(
        *this, target, dragged,
        [this, targetLink, draggedLink] { startMissWobbles(targetLink.get(), draggedLink.get()); },
        [this] {
            // The closing is only queued, so the groups begin to close in a later `update`, once
            // the field is idle.
            removeInputBlocker();
            closeGroups();
        });
    ReactionAttempt attempt(hooks, fieldSender(this));
    // The names and screen places are taken before the attempt runs, so it does not depend on the
    // pictures for them.
    attempt.run(ReactionAttempt::Element{target->getElementName(), fieldScreenRect(target)},
                ReactionAttempt::Element{dragged->getElementName(), fieldScreenRect(dragged)});
}

void BaseGroupLandscapeGameWidget::offerGhostElement(LogicElementInfo* element)
{
    if (element != nullptr)
        ghostOffer_.offer(this, element->getName());
}

// `offer` is given this field, so the closing of its dialog arrives here and is passed on with its
// tag.
void BaseGroupLandscapeGameWidget::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    ghostOffer_.dialogDidClose(dialog, tag);
}
