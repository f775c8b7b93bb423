#pragma once

#include "ui/Badge.h"

// A badge (layout tag "QuestProgressBadge") that shows, at each appearance,
// how many tens of percent the current package has progressed since the player
// last looked at its progress ("last_viewed_progress"), and is visible only
// when that is at least ten.
class QuestProgressBadge : public Badge {
public:
    void willAppear() override;
};
