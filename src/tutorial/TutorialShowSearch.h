#pragma once

#include "tutorial/TutorialCondition.h"

// Points at the search button once the player has changed group screens ten
// times without choosing an element; done at the next of its events.
class TutorialShowSearch : public TutorialCondition {
public:
    // Group-screen changes after which the arrow shows.
    static constexpr int kChangesBeforeArrow = 9;

    TutorialShowSearch();

    bool onEvent(const Event& event) override;
    void step() override;

    int getGroupChanges() const { return groupChanges_; }

private:
    int groupChanges_ = 0;
};
