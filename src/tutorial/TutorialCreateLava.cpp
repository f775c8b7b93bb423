/*
 * Leads the player by arrows through combining two elements, with separate rules for the portrait
 * screen and the landscape field. State 0 points at the next tap needed, judged from what the
 * panes show now; a reaction moves it to 1, where a note points at the new element; 2 leads to
 * completion, which saves the game and sends an event. A branch that returns without settling is
 * run again at the next check, and this is how the code waits for a screen or a pane to be ready.
 */
#include "tutorial/TutorialCreateLava.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/ServiceHooks.h"
#include "core/XmlUtils.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "planet/PlanetLayout.h"
#include "resources/Localization.h"
#include "screens/BaseElementImage.h"
#include "screens/BaseGroupLandscapeGameWidget.h"
#include "screens/BaseGroupLandscapeWidgetElements.h"
#include "screens/ElementPane.h"
#include "screens/GroupLandscapeWidgetGroups.h"
#include "screens/LayoutGroups.h"
#include "screens/ScreenServices.h"
#include "ui/LayoutManager.h"
#include "ui/PaneControllerWidget.h"
#include "ui/WidgetServices.h"

#include <tinyxml.h>

namespace tutorial_create_lava_detail {

const char* const kGame = "main_game_1";
// The note of state 1 in portrait always looks for this group.
const char* const kNoteGroup = "Fire";
// The landscape field's second element is never pointed at while selected.
const char* const kNoteElement = "Earth";

// One side of the landscape field, filled by findPane. The methods follow the pointers without
// testing them, so they may be called only after findPane has returned true.
struct LandscapePane {
    PaneControllerWidget* controller = nullptr;
    BaseGroupLandscapeWidgetElements* elements = nullptr;
    GroupLandscapeWidgetGroups* groups = nullptr;

    bool busy() const { return controller->isBusy(); }
    bool onGame() const { return controller->getCurrentPane() == "game"; }
    // A busy pane counts as showing neither its groups nor its elements, so no arrow is chosen
    // from its contents until it rests.
    bool groupsShown() const { return !busy() && groups->isVisible() && onGame(); }
    bool elementsShown() const { return !busy() && elements->isVisible() && onGame(); }
};

// Fails when the controller, its "game" pane or either typed child is missing; the output may then
// be partly filled and must not be used.
bool findPane(BaseGroupLandscapeGameWidget& field, int side, LandscapePane& out)
{
    out.controller = field.getPaneController(side);
    Widget* pane = out.controller != nullptr ? out.controller->getPane("game") : nullptr;
    if (pane == nullptr)
        return false;
    out.elements = dynamic_cast<BaseGroupLandscapeWidgetElements*>(pane->findChild("elements", false));
    out.groups = dynamic_cast<GroupLandscapeWidgetGroups*>(pane->findChild("groups", false));
    return out.elements != nullptr && out.groups != nullptr;
}


} // namespace tutorial_create_lava_detail

TutorialCreateLava::TutorialCreateLava()
{
    // Once the step is settled, only these events make it look at the screen again; a new rule
    // that depends on some other change needs its own subscription.
    subscribe(kEventElementSelected);
    subscribe(kEventElementReaction);
    subscribe(kEventWidgetDidChange);
    subscribe(kEventGroupLayoutChanged);
}

void TutorialCreateLava::load(const TiXmlElement* element)
{
    // The current values are passed as fallbacks, so an attribute that is left out keeps the name
    // set in the header.
    finalElement_ = xmlAttrString(element, "final_element", finalElement_);
    firstElement_ = xmlAttrString(element, "first_element", firstElement_);
    secondElement_ = xmlAttrString(element, "second_element", secondElement_);
    firstGroup_ = xmlAttrString(element, "first_group", firstGroup_);
    secondGroup_ = xmlAttrString(element, "second_group", secondGroup_);
    TutorialCondition::load(element);
}

void TutorialCreateLava::reset()
{
    TutorialCondition::reset();
    // The left pane is taken as busy at first, so the arrows at the landscape groups wait until
    // one evaluation has found it at rest.
    paneWasBusy_ = true;
}

void TutorialCreateLava::skip()
{
    // Only the state changes here: unlike complete, this sets no configuration flag, saves nothing
    // and sends no event.
    setState(kDone);
}

bool TutorialCreateLava::onEvent(const Event& event)
{
    GameFlow* flow = ScreenServices::gameFlow();
    // Arrows go at once when another game is current, without waiting for the next check.
    if (flow == nullptr || flow->getCurrentGameName() != tutorial_create_lava_detail::kGame)
        popup_.clear();
    // Whatever elements took part, a reaction counts, but only from state 0; a later one cannot
    // take the step back from 2 or 999 to the note.
    if (getState() == 0 && event.name == kEventElementReaction)
        setState(1);
    return TutorialCondition::onEvent(event);
}

TutorialCreateLava::Texts TutorialCreateLava::texts()
{
    ServiceHooks* hooks = ServiceHooks::instance();
    Localization* localization = hooks != nullptr ? hooks->getLocalization() : nullptr;
    // One key speaks for the whole set: if the left expand text is not empty, or there is no
    // language table to ask, all four sided keys are used.
    const bool sided = localization == nullptr || !localization->getString("TUTORIAL_TAP_GROUP_TO_EXPAND_L", 1).empty();
    if (sided)
        return {"TUTORIAL_TAP_GROUP_TO_EXPAND_L", "TUTORIAL_TAP_GROUP_TO_EXPAND_R", "TUTORIAL_TAP_GROUP_TO_COLLAPSE_L",
                "TUTORIAL_TAP_GROUP_TO_COLLAPSE_R"};
    return {"TUTORIAL_TAP_GROUP_TO_EXPAND", "TUTORIAL_TAP_GROUP_TO_EXPAND", "TUTORIAL_TAP_GROUP_TO_COLLAPSE",
            "TUTORIAL_TAP_GROUP_TO_COLLAPSE"};
}

void TutorialCreateLava::step()
{
    // The planet note is common to both orientations. The step chosen after it looks for its own
    // screen and returns when that is not the current one.
    planetNote();
    if (isLandscape())
        stepLandscape();
    else
        stepPortrait();
}

// On the planet, once its interface is shown, the note points at the way back
// to the new element.
void TutorialCreateLava::planetNote()
{
    auto* planet = dynamic_cast<PlanetLayout*>(currentScreen());
    if (planet == nullptr || getState() != 1 || !planet->isUiShown())
        return;
    Widget* back = planet->findChild("back", true);
    if (back == nullptr)
        return;
    popup_.showInWidget("arrow_group_expand", "TUTORIAL_NOTE_NEW_ELEMENT", TutorialPopup::kDown, back,
                        ofPoint(0, 0, 0));
    // Settled with the state still 1, so that the note at the group can follow when the player is
    // back on the field.
    setSettled(true);
}

void TutorialCreateLava::finishEarly()
{
    Game* game = currentGame();
    // Covers a final element that the game already has while the step is still at 0. The state
    // jumps over the note to 2, and since the callers switch on the state afterwards, the same
    // evaluation completes the step.
    if (getState() == 0 && game != nullptr && game->isElementReady(finalElement_))
        setState(2);
}

void TutorialCreateLava::complete()
{
    setSettled(true);
    // The state becomes done before the save and the event, so a listener that asks finds the step
    // completed. The event goes last, when the configuration flag is set too.
    setState(kDone);
    popup_.clear();
    saveGame();
    if (Config* config = ScreenServices::config())
        config->setBool(cfgkey::tutorial_complete, true);
    sendNamedEvent(kEventTutorialComplete, EventValue(this));
}

void TutorialCreateLava::showAtFrame(LayoutGroups& screen, const std::string& name, const std::string& text,
                                     int direction, const ofRectangle& frame)
{
    popup_.showAtRect(name, text, direction, screen.toScreen(frame), ofPoint(0, 0, 0), nullptr);
}

void TutorialCreateLava::stepPortrait()
{
    auto* screen = dynamic_cast<LayoutGroups*>(currentScreen());
    // Leaves the step unsettled, so each check tries again until the "Groups" layout is current.
    if (screen == nullptr || screen->getLayoutName() != "Groups")
        return;
    finishEarly();
    ElementPane& paneA = screen->getFirstPane();
    ElementPane& paneB = screen->getSecondPane();
    const std::string nameA = paneA.getGroup();
    const std::string nameB = paneB.getGroup();
    const Texts text = texts();
    switch (getState()) {
    case 1: {
        ScreenServices::popMessage("END_REACTION");
        Widget* button = screen->findGroupWidget(tutorial_create_lava_detail::kNoteGroup);
        showAtFrame(*screen, "arrow_group_expand", "TUTORIAL_NOTE_NEW_ELEMENT", TutorialPopup::kLeft,
                    button != nullptr ? button->getFrame() : ofRectangle(0, 0, 0, 0));
        setSettled(true);
        // With a pane already open the note is not needed: it is cleared and the state goes to 2.
        // The step is settled by now, so completion waits for the next event.
        if (!nameA.empty() || !nameB.empty()) {
            popup_.clear();
            setState(2);
        }
        return;
    }
    case 2:
        complete();
        return;
    case 0:
        break;
    default:
        return;
    }
    // In state 0 the chosen arrow stands until an event unsettles the step, even if no widget was
    // found to point at.
    setSettled(true);
    if (nameA.empty() && nameB.empty()) {
        if (Widget* button = screen->findGroupWidget(firstGroup_))
            showAtFrame(*screen, "arrow_group_expand", text.expandLeft, TutorialPopup::kLeft, button->getFrame());
    } else if ((nameA == firstGroup_ && nameB.empty()) || (nameB == firstGroup_ && nameA.empty())) {
        // The second group belongs in the pane that is still empty: with the first group in pane A
        // the right-hand text and direction are used, with it in pane B the left-hand ones.
        const bool right = nameA == firstGroup_;
        if (Widget* button = screen->findGroupWidget(secondGroup_))
            showAtFrame(*screen, "arrow_group_expand", right ? text.expandRight : text.expandLeft,
                        right ? TutorialPopup::kRight : TutorialPopup::kLeft, button->getFrame());
    } else if ((nameA == firstGroup_ && nameB == secondGroup_) || (nameA == secondGroup_ && nameB == firstGroup_)) {
        // Both groups are open, in either order. The arrow asks for the first element until it is
        // selected, then for the second.
        const bool second = screen->isElementSelected(firstElement_);
        const std::string& group = second ? secondGroup_ : firstGroup_;
        const std::string& element = second ? secondElement_ : firstElement_;
        // The pane is found by name, as the player may have opened the groups the other way round:
        // with the second group in A and the first wanted, B is taken.
        ElementPane& pane = nameA != group ? paneB : paneA;
        if (Widget* picture = pane.findPicture(element))
            showAtFrame(*screen, "arrow_element", "TUTORIAL_TAP_ELEMENT", TutorialPopup::kUp, picture->getFrame());
    } else {
        // A pane closes by a tap on its group picture: the arrow points down
        // at it from above, its plate leaning towards the middle, so that
        // neither lies over the elements the panes show beside the middle.
        const bool closeB = nameA == firstGroup_ || (nameB != firstGroup_ && nameA.empty());
        const ElementPane& pane = closeB ? paneB : paneA;
        showAtFrame(*screen, "arrow_group_collapse", closeB ? text.collapseRight : text.collapseLeft,
                    closeB ? TutorialPopup::kDownRight : TutorialPopup::kDownLeft, pane.header().getFrame());
    }
}

void TutorialCreateLava::stepLandscape()
{
    Widget* screen = currentScreen();
    auto* field = screen != nullptr ? dynamic_cast<BaseGroupLandscapeGameWidget*>(screen->findChild("game", true))
                                    : nullptr;
    tutorial_create_lava_detail::LandscapePane left;
    tutorial_create_lava_detail::LandscapePane right;
    // Both sides must be complete before a pane method is called; until then the step stays
    // unsettled and is tried again.
    if (field == nullptr || !tutorial_create_lava_detail::findPane(*field, 0, left) || !tutorial_create_lava_detail::findPane(*field, 1, right))
        return;
    finishEarly();
    const Texts text = texts();
    const ofPoint none(0, 0, 0);
    switch (getState()) {
    case 2:
        complete();
        return;
    case 1: {
        Game* game = currentGame();
        std::string target;
        if (game != nullptr) {
            // The note goes to the first group, in the left pane's own order, whose count of new
            // elements is not 0.
            for (const std::string& group : left.groups->getGroupNames()) {
                if (game->NewElementMng::getCount(group) != 0) {
                    target = group;
                    break;
                }
            }
        }
        if (target.empty()) {
            // Nothing to point at yet: the state stays 1 and the groups are searched again after
            // the next event.
            setSettled(true);
            return;
        }
        // Returns unsettled, so the check repeats until the tiles are visible, at rest and laid
        // out; an arrow placed earlier could point at a spot the tile then leaves.
        if (left.busy() || !left.groups->isVisible() || left.groups->isAnimating() || left.groups->isLayoutDirty())
            return;
        // From below, as the first arrow at the groups: beside the group it
        // points at it would lie over the next tile in the row.
        popup_.showAtWidget("arrow_group_expand", "TUTORIAL_NOTE_NEW_ELEMENT", TutorialPopup::kUp,
                            left.groups->findChild(target, true), none);
        // The state moves on while the note is still on the screen. Being settled keeps it there,
        // and the evaluation after the next event clears it and completes the step. The
        // configuration flag is already set here, without waiting for that event.
        setState(2);
        setSettled(true);
        if (Config* config = ScreenServices::config())
            config->setBool(cfgkey::tutorial_complete, true);
        return;
    }
    case 0:
        break;
    default:
        return;
    }

    // Taken before paneWasBusy_ is rewritten below, for the test that leads to the right pane.
    const bool wasBusy = paneWasBusy_;
    const bool onFirstGroup = left.elements->getGroupName() == firstGroup_;
    if (left.groupsShown() && !paneWasBusy_) {
        // The counter's text starts at the left of its frame: the tip points
        // at its numbers, not past their end, from just below them as it
        // moves.
        popup_.showAtWidget("arrow_goal", "TUTORIAL_GOAL", TutorialPopup::kUp, screen->findChild("status_bar_elements", true),
                            ofPoint(20, 8, 0));
        // The group tiles stand side by side in a row: the arrow comes from
        // below, so that it lies over none of the tiles beside the one it
        // points at.
        popup_.showAtWidget("arrow_group_expand", text.expandLeft, TutorialPopup::kUp,
                            left.groups->findChild(firstGroup_, true), none);
    } else if (left.elementsShown() && !onFirstGroup) {
        popup_.showAtWidget("arrow_group_collapse", text.collapseLeft, TutorialPopup::kLeft,
                            left.elements->findChild("group", true), none);
    }
    // The evaluation that first finds the left pane at rest only lowers the flag and returns
    // unsettled. The next check then sees a pane that was at rest before, and may show the arrows
    // at the groups or go on to the right side.
    if (paneWasBusy_ && !left.busy()) {
        paneWasBusy_ = false;
        return;
    }
    paneWasBusy_ = left.busy();
    setSettled(true);
    // The right side matters only once the left one rests on the elements of the first group;
    // until then the arrows above are enough.
    if (!(left.elementsShown() && onFirstGroup && !wasBusy))
        return;
    // The right side has three cases: elements of a wrong group are to be collapsed, hidden
    // elements mean the second group is to be opened, and with the second group open the elements
    // are to be tapped. This test does not ask which pane is current, so the first two cases ask
    // onGame themselves.
    const bool shownRight = !right.busy() && right.elements->isVisible();
    const bool onSecondGroup = right.elements->getGroupName() == secondGroup_;
    if (shownRight && !onSecondGroup) {
        if (right.onGame())
            popup_.showAtWidget("arrow_group_collapse", text.collapseRight, TutorialPopup::kRight,
                                right.elements->findChild("group", true), none);
    } else if (!shownRight) {
        if (right.onGame())
            popup_.showAtWidget("arrow_group_expand", text.expandRight, TutorialPopup::kUp,
                                right.groups->findChild(secondGroup_, true), none);
    } else {
        BaseElementImage* selected = field->getSelectedElement();
        // No selection, or a different element, sends the player to the first element on the left;
        // once that is selected, the arrow moves to the second one on the right.
        if (selected == nullptr || selected->getElementName() != firstElement_)
            popup_.showAtWidget("arrow_element", "TUTORIAL_TAP_ELEMENT", TutorialPopup::kLeft,
                                left.elements->findElementPicture(firstElement_), none);
        else if (selected->getElementName() != tutorial_create_lava_detail::kNoteElement)
            popup_.showAtWidget("arrow_element", "TUTORIAL_TAP_ELEMENT", TutorialPopup::kRight,
                                right.elements->findElementPicture(secondElement_), none);
    }
}
