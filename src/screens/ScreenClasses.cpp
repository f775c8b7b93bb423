#include "screens/ScreenClasses.h"

#include "core/Factory.h"
#include "screens/ElementWidget.h"
#include "screens/GroupLandscapeGameWidget.h"
#include "screens/GroupLandscapeWidgetElements.h"
#include "screens/GroupLandscapeWidgetGroups.h"
#include "screens/GroupImage.h"
#include "screens/GroupPortraitWidgetGroups.h"
#include "screens/LayoutGroups.h"
#include "screens/LayoutGroupsLandscape.h"
#include "screens/LayoutReaction.h"
#include "screens/LayoutReactionResultLandscape.h"
#include "screens/LayoutReactionResultPortrait.h"
#include "ui/Layout.h"

void registerScreenClasses()
{
    IM_FACTORY_REGISTER("GroupImage", GroupImage);
    IM_FACTORY_REGISTER("GroupPortraitWidgetGroups", GroupPortraitWidgetGroups);
    IM_FACTORY_REGISTER("LayoutGroups", LayoutGroups);
    // A plain screen until the menus bring their own teaser class.
    IM_FACTORY_REGISTER("Teaser", Layout);
    IM_FACTORY_REGISTER("LayoutReaction", LayoutReaction);
    IM_FACTORY_REGISTER("LayoutReactionResultPortrait", LayoutReactionResultPortrait);
    IM_FACTORY_REGISTER("LayoutReactionResultLandscape", LayoutReactionResultLandscape);
    IM_FACTORY_REGISTER("ElementWidget", ElementWidget);

    // The landscape game screen and its field.
    IM_FACTORY_REGISTER("GroupLandscapeGameWidget", GroupLandscapeGameWidget);
    IM_FACTORY_REGISTER("GroupLandscapeWidgetElements", GroupLandscapeWidgetElements);
    IM_FACTORY_REGISTER("GroupLandscapeWidgetGroups", GroupLandscapeWidgetGroups);
    IM_FACTORY_REGISTER("LayoutGroupsLandscape", LayoutGroupsLandscape);
}
