#pragma once

#include "ui/DialogDelegate.h"
#include "ui/JButtonDelegate.h"
#include "ui/Layout.h"

#include <cstdint>
#include <string>
#include <vector>

// The phone's language screen (class "LayoutLanguage"): every button among
// the direct children of "field" stands for the language whose code is its
// name; the marked one shows its "ON" child, the others "OFF". A click only
// moves the mark; "language_change" asks "MESSAGEBOX_LANG_CONFIRM" when the
// mark differs from the language in use, and goes back otherwise. A yes
// stores the language, announces it, reloads the texts behind the wait screen
// and drops the unused screens; every close goes back. Main thread only.
class LayoutLanguage : public Layout, public JButtonDelegate, public DialogDelegate {
public:
    LayoutLanguage();
    ~LayoutLanguage() override;

    void willAppear() override;
    void buttonClicked(JButton* button) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    const std::string& getChosenLanguage() const { return chosen_; }

private:
    void markLanguage(const std::string& code);

    std::string chosen_;
    std::string current_;
};
