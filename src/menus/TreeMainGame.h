#pragma once

#include "ui/DialogDelegate.h"
#include "ui/JButtonDelegate.h"
#include "ui/Layout.h"

#include <string>
#include <vector>

// The episode tree of the main game ("MainGameMenu"; its episode buttons are
// widgets of its layout): "play_episode" plays a package (after a
// confirmation when it is completed, through `episodeLocked` when it cannot be
// opened; "main_game" stands for the package the player is at), "reset" resets
// one after a confirmation ("main_game": every main package, then the first),
// "show_reset" shows or hides the reset buttons through the handler "reset";
// "no_mana" boxes lead to the mana shop. Its buttons address it as
// "cur_layout", or "cur_sublayout" inside the landscape play menu.
class TreeMainGame : public Layout, public DialogDelegate, public JButtonDelegate {
public:
    static constexpr uint64_t kResetBoxTag = 1;
    static constexpr uint64_t kReplayBoxTag = 2;

    // Sends "event_maingamemenu_willappear" with the pending package.
    void willAppear() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    void buttonClicked(JButton* /*button*/) override {}
    void buttonPressed(JButton* /*button*/) override {}
    // " pending=NAME" ("-" for none).
    void describe(std::string& out) const override;

    // A package that cannot be opened was asked for; nothing here.
    virtual void episodeLocked(const std::string& /*package*/) {}
    // Starts the package: the program's "play_episode" (package, parameter, "1").
    void playEpisode(const std::string& package, const std::string& param);

    const std::string& getPendingPackage() const { return pendingPackage_; }

protected:
    void setPendingPackage(const std::string& package) { pendingPackage_ = package; }

private:
    std::string pendingPackage_;
};
