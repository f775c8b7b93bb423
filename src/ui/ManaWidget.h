#pragma once

#include "core/EventListener.h"
#include "core/JTime.h"
#include "ui/Widget.h"

#include <string>

// The mana counter (layout tag "ManaWidget"): its descendant label "value"
// shows the amount of the good "mana" in the widget colour, without wrapping;
// an optional "icon" is placed just before the number and an optional "glow"
// centred on it. It follows the goods events and redraws at once. The pictures
// are placed by the width of the number in the label's font; while that font
// is not loaded yet (a screen shown before the fonts at start-up) they wait,
// and the first frame that finds the font places them.
class ManaWidget : public Widget, public EventListener {
public:
    ManaWidget();
    ~ManaWidget() override;

    void willAppear() override;
    void didDisappear() override;
    // Places the pictures once the label's font has arrived, when the last
    // refresh could not measure the number.
    void update(JTime elapsed) override;
    bool onEvent(const Event& event) override;

    void refresh();
    // Whether the good "mana" existed when the widget was made.
    bool hasManaGood() const { return hasManaGood_; }

    // Any change of a configuration good's amount.
    static const std::string kCommodityChanged;

private:
    bool hasManaGood_ = false;
    // The last refresh found the label without its font: the number is
    // measured again as soon as the font is there.
    bool measurePending_ = false;
};
