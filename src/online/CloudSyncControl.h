#pragma once

#include "core/JTime.h"
#include "ui/JButtonDelegate.h"
#include "ui/Widget.h"

#include <string>

// The cloud button of the menu screens: starts the cloud flow, and shows an
// inviting badge until the player first uses it.
class CloudSyncControl : public Widget, public JButtonDelegate {
public:
    void willAppear() override;
    void update(JTime elapsed) override;
    void buttonClicked(JButton* button) override;
    virtual void updateBadge();

    // Whether the badge invites at this many opened main-chain elements.
    static bool badgeWanted(const std::string& gameId, size_t opened);

private:
    void claimButtons();
};
