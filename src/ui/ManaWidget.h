#pragma once

#include "core/EventListener.h"
#include "ui/Widget.h"

#include <string>

// The mana counter (layout tag "ManaWidget"): its descendant label "value"
// shows the amount of the good "mana" in the widget colour, without wrapping;
// an optional "icon" is placed just before the number and an optional "glow"
// centred on it. It follows the goods events and redraws at once.
class ManaWidget : public Widget, public EventListener {
public:
    ManaWidget();
    ~ManaWidget() override;

    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;

    void refresh();
    // Whether the good "mana" existed when the widget was made.
    bool hasManaGood() const { return hasManaGood_; }

    // Any change of a configuration good's amount.
    static const std::string kCommodityChanged;

private:
    bool hasManaGood_ = false;
};
