#pragma once

#include "core/CommandHandler.h"
#include "core/EventListener.h"
#include "ui/Widget.h"

#include <string>
#include <vector>

// Keeps a shown or hidden mode for the "reset" widgets of a screen (layout
// tag "ResetControl"). While on screen it is the command handler of its
// "handler" name: "show", "hide" and "toggle" change the mode and announce the
// change with the "show" or "hide" event (data: the list ["play"]), which
// animation controllers play; those bracket their run with "eff_start" and
// "eff_finished", and no change starts while one runs. The reset widgets take
// the mode only at appearance. Any other word does nothing; an "unlock" in
// particular unlocks nothing (a package is unlocked by buying it). Main thread
// only.
class ResetControl : public Widget, public CommandHandler, public EventListener {
public:
    ResetControl();
    explicit ResetControl(const std::string& name);
    // Leaves the command registry when its name still maps to this control
    // (a screen can be deleted without its disappear hooks).
    ~ResetControl() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void willDisappear() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    bool onEvent(const Event& event) override;
    void describe(std::string& out) const override;

    // Gives a found "reset" widget the current mode.
    virtual void addResetTarget(Widget* widget);

    void show();
    void hide();
    void toggle();
    void collectResetTargets();

    bool isShown() const { return shown_; }
    int getEffectCount() const { return effectCount_; }
    const std::string& getHandlerName() const { return handlerName_; }

private:
    // Sends the mode's event with the list ["play"].
    void announce(const std::string& event);

    bool shown_ = false;
    bool showStartup_ = false;
    std::string handlerName_;
    std::string containerName_;
    int effectCount_ = 0;
    std::string showEvent_;
    std::string hideEvent_;
};
