/*
 * Fills the object factory with the widget classes of the game screens, each under the tag by
 * which a layout names it. One function makes the entries one after another; the tags all differ,
 * so their order carries no meaning. It has to run before a layout that uses one of these tags is
 * built.
 */
#include "screens/ScreenClasses.h"

#include "core/Factory.h"
#include "screens/BaseGroupLandscapeGameWidget.h"
#include "screens/ConditionCheckerWidget.h"
#include "screens/ElementWidget.h"
#include "screens/GroupLandscapeWidgetElements.h"
#include "screens/GroupLandscapeWidgetGroups.h"
#include "screens/GroupImage.h"
#include "screens/GroupPortraitWidgetGroups.h"
#include "screens/HintDialog.h"
#include "screens/LayoutGroups.h"
#include "screens/LayoutGroupsLandscape.h"
#include "screens/LayoutHint1.h"
#include "screens/LayoutReaction.h"
#include "screens/LayoutReactionResultLandscape.h"
#include "screens/LayoutReactionResultPortrait.h"
#include "screens/NextEpisodeWidget.h"
#include "screens/ReactionLogItem.h"
#include "screens/ReactionLogWidget.h"
#include "screens/StaticHintItem.h"
#include "screens/StatusBarActionBox.h"
#include "screens/StatusBarControl.h"
#include "screens/StatusBarElements.h"
#include "screens/StatusBarGoal.h"
#include "screens/StatusBarGroups.h"
#include "screens/StatusBarItem.h"
#include "screens/StatusBarPentagram.h"
#include "screens/StatusBarProgress.h"
#include "screens/StatusBarQuestEndMsg.h"
#include "screens/SynergyWidget.h"

void registerScreenClasses()
{
    // The string has to match the layout files letter for letter, and the compiler cannot check
    // it: renaming a class means leaving its string alone or changing the layouts with it.
    IM_FACTORY_REGISTER("GroupImage", GroupImage);
    IM_FACTORY_REGISTER("GroupPortraitWidgetGroups", GroupPortraitWidgetGroups);
    IM_FACTORY_REGISTER("LayoutGroups", LayoutGroups);
    IM_FACTORY_REGISTER("LayoutReaction", LayoutReaction);
    IM_FACTORY_REGISTER("LayoutReactionResultPortrait", LayoutReactionResultPortrait);
    IM_FACTORY_REGISTER("LayoutReactionResultLandscape", LayoutReactionResultLandscape);
    IM_FACTORY_REGISTER("ElementWidget", ElementWidget);
    IM_FACTORY_REGISTER("ConditionCheckerWidget", ConditionCheckerWidget);

    // The landscape game screen and its field.
    IM_FACTORY_REGISTER("GroupLandscapeWidgetElements", GroupLandscapeWidgetElements);
    IM_FACTORY_REGISTER("GroupLandscapeWidgetGroups", GroupLandscapeWidgetGroups);
    IM_FACTORY_REGISTER("LayoutGroupsLandscape", LayoutGroupsLandscape);

    // The status bar, the next-package panel and the log.
    IM_FACTORY_REGISTER("NextEpisodeWidget", NextEpisodeWidget);
    IM_FACTORY_REGISTER("StatusBarElements", StatusBarElements);
    IM_FACTORY_REGISTER("StatusBarGroups", StatusBarGroups);
    IM_FACTORY_REGISTER("StatusBarPentagram", StatusBarPentagram);
    IM_FACTORY_REGISTER("SynergyWidget", SynergyWidget);
    IM_FACTORY_REGISTER("StatusBarProgress", StatusBarProgress);
    IM_FACTORY_REGISTER("StatusBarItem", StatusBarItem);
    IM_FACTORY_REGISTER("StatusBarActionBox", StatusBarActionBox);
    IM_FACTORY_REGISTER("StatusBarGoal", StatusBarGoal);
    IM_FACTORY_REGISTER("StatusBarQuestEndMsg", StatusBarQuestEndMsg);
    IM_FACTORY_REGISTER("StatusBarControl", StatusBarControl);
    IM_FACTORY_REGISTER("ReactionLogWidget", ReactionLogWidget);
    // ReactionLogWidget creates its rows with new and loads their layout itself, so it does not go
    // through this entry; the entry serves layouts that name the tag.
    IM_FACTORY_REGISTER("ReactionLogItem", ReactionLogItem);

    // Hints.
    IM_FACTORY_REGISTER("HintDialog", HintDialog);
    // One entry covers the items of every hint level, because the level is read from widget names
    // at run time and not from the class.
    IM_FACTORY_REGISTER("StaticHintItem", StaticHintItem);
    IM_FACTORY_REGISTER("LayoutHint1", LayoutHint1);
}
