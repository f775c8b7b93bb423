#pragma once

#include "core/EventListener.h"
#include "ui/DialogDelegate.h"
#include "ui/JMessageBox.h"

#include <string>

// Offers a treasure chest for a rewarded video: "continue" asks the ad manager
// for the video; when it has been watched the box grants one good (the fixed
// first-time prize on the very first opening, else a weighted draw from
// "chest_bonuses"), queues the prize box and closes. A failed video, the
// return from the background or any other button closes it without a prize.
class MessageBoxChest : public JMessageBox, public DialogDelegate, public EventListener {
public:
    static inline const std::string kLayoutFile = "message_box/message_box_chest.xml";
    // The tag of the chest's video; answers carry it as their data.
    static constexpr const char* kAdTag = "chest_bonus_for_ad";

    MessageBoxChest();
    ~MessageBoxChest() override;

    void willAppear() override;
    // Stores the close time in "chest_last_time_shown" and leaves every event.
    void didDisappear() override;
    void onButtonClicked(JButton* button) override;
    void dialogDidClose(Dialog*, uint64_t) override {}
    // Never consumes an event.
    bool onEvent(const Event& event) override;

    // Grants the prize and queues the prize box, once per box.
    void openChest();
    bool isOpened() const { return opened_; }

private:
    bool opened_ = false;
};
