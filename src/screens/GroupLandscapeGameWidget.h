#pragma once

#include "screens/BaseGroupLandscapeGameWidget.h"

// The landscape game field that layout files create
// ("GroupLandscapeGameWidget"): the top-level test, opening a pair of groups,
// the single step toward a group on a side, the hint pair and the drag copy;
// its selection, drop and reaction hooks are neutral.
class GroupLandscapeGameWidget : public BaseGroupLandscapeGameWidget {
public:
    // Both sides show their groups list on the pane "game" (or no pane yet).
    bool isAtTopLevel() override;
    void openGroups(const std::string& leftGroup, const std::string& rightGroup, bool immediate) override;
    // One step toward the side showing the group (empty: the groups list);
    // true once it does.
    bool stepShowGroup(int side, const std::string& group, bool immediate) override;
    void showHintPair(const std::string& firstElement, const std::string& firstGroup,
                      const std::string& secondElement, const std::string& secondGroup) override;
    BaseElementImage* createDragCopy(LogicElementInfo* element, const std::string& name) override;
    BaseElementImage* getSelectionTarget(BaseElementImage* picture) override { return picture; }
    bool interceptReaction(BaseElementImage*, BaseElementImage*) override { return false; }
    void beforeReactionLookup(BaseElementImage*, BaseElementImage*) override {}
    bool acceptTarget(BaseElementImage*, BaseElementImage*) override { return true; }
    void touchedOtherElement(BaseElementImage*, BaseElementImage*) override {}
};
