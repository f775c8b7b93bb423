#include "screens/ScreenClasses.h"

#include "core/Factory.h"
#include "screens/ElementWidget.h"
#include "screens/GroupImage.h"
#include "screens/GroupPortraitWidgetGroups.h"
#include "screens/HintDialog.h"
#include "screens/LayoutGroups.h"
#include "screens/LayoutHint1.h"
#include "screens/LayoutReaction.h"
#include "screens/LayoutReactionResultLandscape.h"
#include "screens/LayoutReactionResultPortrait.h"
#include "screens/StaticHintItem.h"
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
    // Hints.
    IM_FACTORY_REGISTER("HintDialog", HintDialog);
    IM_FACTORY_REGISTER("StaticHintItem", StaticHintItem);
    IM_FACTORY_REGISTER("LayoutHint1", LayoutHint1);
}
