#pragma once

#include "ui/JButton.h"
#include "ui/JButtonDelegate.h"

// The entry to the chest offer, placed by a layout. Once per interval
// ("chest_shown_time_interval", a day by default) an offer window of
// "chest_timer_duration" seconds opens; while it runs and a rewarded video is
// ready the button is enabled and "timer_text" counts the window down, and a
// press queues the chest box. Becoming available shows the button and sends
// "chest_show"; losing it sends "chest_hide" (the layout hides the button).
class ChestButton : public JButton, public JButtonDelegate {
public:
    ChestButton();

    void willAppear() override;
    void update(JTime elapsed) override;
    void buttonClicked(JButton* button) override;
    // The button answers its own clicks, whoever the screen made its delegate.
    void notifyDelegate() override;

    // The availability test of one frame (it may open or end a window).
    static bool checkAvailable();
};
