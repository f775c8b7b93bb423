#pragma once

#include "core/EventListener.h"
#include "ui/DialogDelegate.h"
#include "ui/JMessageBox.h"

#include <cstdint>
#include <string>

class Commodity;

// Shows what a chest gave: the amount, the good's picture and its long
// description. Any button closes it.
class MessageBoxChestSuccess : public JMessageBox, public DialogDelegate, public EventListener {
public:
    static inline const std::string kLayoutFile = "message_box/message_box_chest_success.xml";

    MessageBoxChestSuccess();

    void setPrize(Commodity* good, uint64_t amount);
    Commodity* getGood() const { return good_; }
    uint64_t getAmount() const { return amount_; }

    void willAppear() override;
    // Gives back the picture's reference.
    void didDisappear() override;
    void onButtonClicked(JButton* button) override;
    void dialogDidClose(Dialog*, uint64_t) override {}
    bool onEvent(const Event&) override { return false; }

private:
    Commodity* good_ = nullptr;
    uint64_t amount_ = 0;
    // The icon whose reference the picture holds; empty for none.
    std::string iconTaken_;
};
