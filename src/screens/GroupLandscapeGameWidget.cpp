/*
 * Tells whether the landscape field shows no open group, and moves its sides between groups
 * through the panes and element pages of its base class. The top-level test only reads the sides.
 * A step toward a group starts at most one change per call, so it has to be repeated until it
 * returns true, while opening a pair hands both sides on at once.
 */
#include "screens/GroupLandscapeGameWidget.h"

#include "screens/BaseGroupLandscapeWidgetElements.h"
#include "screens/ElementImage.h"
#include "ui/PaneControllerWidget.h"

bool GroupLandscapeGameWidget::isAtTopLevel()
{
    const std::map<int, SidePanes> sides = getSidePanes();
    for (const auto& [side, panes] : sides) {
        PaneControllerWidget* controller = getPaneController(side);
        const std::string pane = controller != nullptr ? controller->getCurrentPane() : std::string();
        if (!pane.empty() && pane != "game")
            return false;
        if (panes.second != nullptr && panes.second->isVisible())
            return false;
    }
    return true;
}

void GroupLandscapeGameWidget::openGroups(const std::string& leftGroup, const std::string& rightGroup, bool immediate)
{
    showGroupOnSide(0, leftGroup, immediate);
    showGroupOnSide(1, rightGroup, immediate);
}

// A side that shows "fire" and should show "water" needs several calls: one closes "fire", a later
// one opens "water", and one after that finds the names equal and returns true. With an empty
// target the closing step is the last change.
bool GroupLandscapeGameWidget::stepShowGroup(int side, const std::string& group, bool immediate)
{
    PaneControllerWidget* controller = getPaneController(side);
    if (controller != nullptr && controller->getCurrentPane() != "game") {
        showPane(side, "game", "crossfade2");
        return false;
    }
    BaseGroupLandscapeWidgetElements* page = getElementPage(side);
    const std::string shown = page != nullptr && page->isVisible() ? page->getGroupName() : std::string();
    if (shown == group)
        return true;
    if (!shown.empty()) {
        closeGroupPane(page, shown, immediate);
        return false;
    }
    // A side without its panes cannot get there; it counts as reached.
    if (getGroupPane(side) == nullptr || page == nullptr)
        return true;
    openGroup(getGroupPane(side), group, immediate);
    return false;
}

void GroupLandscapeGameWidget::showHintPair(const std::string& firstElement, const std::string& firstGroup,
                                            const std::string& secondElement, const std::string& secondGroup)
{
    clearSelection();
    spotlightElementOnSide(0, firstGroup, firstElement);
    spotlightElementOnSide(1, secondGroup, secondElement);
    // Both side flags are false and the group names empty, so the entry moves no side and carries
    // just the two elements.
    queueOperation(false, false, std::string(), std::string(), true, firstElement, secondElement);
}

BaseElementImage* GroupLandscapeGameWidget::createDragCopy(LogicElementInfo* element, const std::string& name)
{
    return new ElementImage(element, name);
}
