#pragma once

#include "tutorial/TutorialCondition.h"
#include "ui/DialogDelegate.h"

// Explains once, in a message box, that hints recharge: when the hint dialog
// opens while a hint good is empty and recharging. Done when the box closes.
class TutorialHintDialog : public TutorialCondition, public DialogDelegate {
public:
    static constexpr int kWaiting = 0;
    static constexpr int kMessageDue = 1;
    static constexpr int kMessageShown = 999;

    TutorialHintDialog();

    bool onEvent(const Event& event) override;
    void step() override;
    // A converted save never shows the box.
    void skip() override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    int getDialogStage() const { return dialogStage_; }

private:
    int dialogStage_ = kWaiting;
};
