#pragma once

#include "core/JTime.h"
#include "ui/JButtonDelegate.h"
#include "ui/Layout.h"

#include <string>
#include <vector>

// The pin-code screen (class "PinCode") that guards the kids-safe mode with
// the player's four-digit code. While the mode is off the code is asked twice
// (mode 1, then 2) and, when both entries match, stored and the mode switched
// on; while it is on (mode 0) the stored code switches it off. The digit
// buttons "element_0" ... "element_9" wear element pictures; each entered
// digit shows its picture in one of the places "place3" (first) to "place0"
// (fourth). 0.1 s after a complete entry the screen goes back or starts the
// entry again. Two different new entries also go to the debug actions. The
// stored code is read whole: a value that is not a whole number matches no
// entry. The code is never logged or shown. Main thread only.
class LayoutPinCode : public Layout, public JButtonDelegate {
public:
    static constexpr int kVerify = 0;
    static constexpr int kFirstEntry = 1;
    static constexpr int kConfirmation = 2;
    static constexpr double kPause = 0.1;

    LayoutPinCode();
    ~LayoutPinCode() override;

    void willAppear() override;
    void update(JTime elapsed) override;
    void loadResources(bool /*async*/) override {}
    void unloadResources() override {}
    void buttonClicked(JButton* button) override;
    // " mode=M cursor=C" (never a digit).
    void describe(std::string& out) const override;

    int getMode() const { return mode_; }
    int getCursor() const { return cursor_; }
    // The element of a digit's button.
    static const char* elementOfDigit(int digit);
    // The last four digits of a stored code (units first); empty for a value
    // that is not a whole number of at least 0.
    static std::vector<int> referenceOf(const std::string& stored);

private:
    void dressButtons();
    void resetEntry(int mode);
    void checkEntry();
    void commonEnd();

    int mode_ = kFirstEntry;
    int cursor_ = 3;
    std::vector<int> entered_;
    std::vector<int> reference_;
    int nextMode_ = kFirstEntry;
    JTime retryTimer_;
    JTime leaveTimer_;
    bool buttonsDressed_ = false;
};
