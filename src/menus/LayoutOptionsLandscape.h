#pragma once

#include "menus/LayoutOptions.h"
#include "ui/DialogDelegate.h"

#include <cstdint>
#include <string>

// The tablet's options screen (class "LayoutOptionsLandscape"): the phone's
// options plus the choice of language on the screen itself. The buttons of
// the containers "field", "fieldo" and "field_auto" are named "language_" and
// a language code; the chosen one shows its "ON" child, the others "OFF".
// Choosing another language than the one in use asks "MESSAGEBOX_LANG_CONFIRM"
// (tag 1); yes stores it, announces it, rebuilds every other screen, reloads
// the texts behind the wait screen and goes back; no marks the language in use
// again. The buttons may sit in a pane that comes later: they are taken and
// marked again whenever a pane comes. Main thread only.
class LayoutOptionsLandscape : public LayoutOptions, public DialogDelegate {
public:
    static constexpr uint64_t kLanguageTag = 1;

    LayoutOptionsLandscape();
    ~LayoutOptionsLandscape() override;

    void willAppear() override;
    void buttonClicked(JButton* button) override;
    bool onEvent(const Event& event) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    const std::string& getChosenLanguage() const { return chosen_; }

protected:
    // Also the language buttons, marked for the chosen language.
    void takeButtons() override;
    bool followsWindowMode() const override { return true; }

private:
    void selectLanguage(const std::string& code);
    void markLanguageButtons(const std::string& code);

    std::string chosen_;
    std::string current_;
};
