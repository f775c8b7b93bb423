/*
 * Reuses the field clear's animation unchanged and opens the level-up box from finish.
 */
#include "minigames/directmatch/ShuffleLevelCompleteFieldAction.h"

#include "minigames/directmatch/LayoutMatchDirect.h"

namespace zo_directmatch {

void ShuffleLevelCompleteFieldAction::finish()
{
    screen_->showLevelUpBox();
}

} // namespace zo_directmatch
