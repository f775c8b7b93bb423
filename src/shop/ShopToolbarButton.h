#pragma once

#include "core/EventListener.h"
#include "ui/ToolbarButton.h"

// The toolbar button that leads to the shop (layout tag "ShopToolbarButton"):
// its direct child "price_tag", when a price tag, shows the player's mana,
// renewed whenever a good changes while the button is shown. Main thread only.
class ShopToolbarButton : public ToolbarButton, public EventListener {
public:
    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;

    void updateManaTag();
};
