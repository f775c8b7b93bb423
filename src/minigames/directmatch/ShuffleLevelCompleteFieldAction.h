#pragma once

#include "minigames/directmatch/ShuffleClearFieldAction.h"

namespace zo_directmatch {

// The field clear of a completed level, ending with the level-up box.
class ShuffleLevelCompleteFieldAction : public ShuffleClearFieldAction {
public:
    explicit ShuffleLevelCompleteFieldAction(LayoutMatchDirect* screen) : ShuffleClearFieldAction(screen) {}

    void finish() override;
};

} // namespace zo_directmatch
