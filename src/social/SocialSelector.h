#pragma once

#include "ui/Widget.h"

#include <string>
#include <vector>

class SocialCheck;

// A row of SocialCheck children: at every appearance it hides those whose
// network the device does not offer, collects the visible ones and centres
// them side by side; it reports the networks switched on.
class SocialSelector : public Widget {
public:
    void willAppear() override;
    // Collects the visible checks of offered networks and places them centred
    // in the row.
    void layoutChecks();
    // The networks of the collected checks that are "ON", in row order.
    std::vector<std::string> getSelectedNetworks() const;
    bool hasNetworks() const { return !checks_.empty(); }
    const std::vector<SocialCheck*>& checks() const { return checks_; }

private:
    std::vector<SocialCheck*> checks_;
};
