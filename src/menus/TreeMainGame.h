#pragma once

#include "ui/DialogDelegate.h"
#include "ui/JButtonDelegate.h"
#include "ui/Layout.h"

#include <string>
#include <vector>

// STAND-IN for the episode tree of the main game ("MainGameMenu") until the
// menus land, without its episode buttons and "show_reset": "play_episode"
// plays a package (after a confirmation when it is completed, through
// `episodeLocked` when it cannot be opened), "reset" resets one after a
// confirmation; "no_mana" boxes lead to the mana shop. Its owner completes it.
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
