/*
 * Arranges the usable network checks as a centred row and remembers them in checks_, the list
 * getSelectedNetworks reads, so layoutChecks has to run before a selection is asked for.
 */
#include "social/SocialSelector.h"

#include "social/SocialCheck.h"

#include <cmath>

void SocialSelector::willAppear()
{
    Widget::willAppear();
    layoutChecks();
}

void SocialSelector::layoutChecks()
{
    // The pointers belong to the widget tree; the list must be rebuilt after children change.
    checks_.clear();
    float sum = 0.0f;
    for (Widget* child : getChildren()) {
        auto* check = dynamic_cast<SocialCheck*>(child);
        if (check == nullptr)
            continue;
        // A network the device does not offer takes no room and shares nothing.
        if (!check->isOffered())
            check->setVisible(false);
        if (!check->isVisible())
            continue;
        checks_.push_back(check);
        // Truncating at each addition keeps the sum whole: two widths of 40.5 give 40, then 80.
        sum = std::trunc(sum + check->getBounds().width);
    }
    float x = (getBounds().width - sum) / 2.0f;
    for (SocialCheck* check : checks_) {
        x = std::trunc(x);
        check->setPosition(x, check->getFrame().y);
        x += check->getBounds().width;
    }
}

std::vector<std::string> SocialSelector::getSelectedNetworks() const
{
    std::vector<std::string> networks;
    for (const SocialCheck* check : checks_)
        if (check->getState() == "ON")
            networks.push_back(check->getSocialId());
    return networks;
}
