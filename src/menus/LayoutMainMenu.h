#pragma once

#include "ui/DialogDelegate.h"
#include "ui/JButtonDelegate.h"
#include "ui/Layout.h"

#include <memory>
#include <string>
#include <vector>

class JMessageBox;

// The main menu (class "LayoutMainMenu"): the delegate of every button on it,
// it answers six button names ("play" opens the pane "play" of a pane
// controller through "collapse"; "update" opens the configured update link;
// the three social clicks and "exit" are announced). Each appearance asks the
// server for pending rewards; once per run of the process it presents the
// running low-mana offer or, failing that, the in-app bonus box when it is
// due. Its one command is its package button's "play_episode" (package,
// layout parameter): it clears the "new" mark of the packages of its kind, as
// the menu listing them does, and plays the package by the quests menu's flow
// (a completed package asks first whether to play it again). Its widgets never
// hear did-appear.
class LayoutMainMenu : public Layout, public JButtonDelegate, public DialogDelegate {
public:
    LayoutMainMenu();
    ~LayoutMainMenu() override;

    void willAppear() override;
    // Nothing at all: no widget on this screen is told it appeared.
    void didAppear() override;
    void buttonClicked(JButton* button) override;
    void buttonPressed(JButton* /*button*/) override {}
    // "play_episode" with a package name (true); false for anything else.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    // "Yes" to the play-again question plays the package.
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    // Whether this run of the process has presented the offer or the bonus box.
    static bool isOfferShown() { return offerShown_; }
    // Tests start a new "run".
    static void resetOfferShownForTests() { offerShown_ = false; }

private:
    void offerOnce();

    static bool offerShown_;
    // The bonus box while it may be queued or shown.
    std::unique_ptr<JMessageBox> bonusBox_;
    // The data of the last "collapse" (it must outlive the delivery).
    std::vector<std::string> collapseData_;
    // The package of the last play-again question.
    std::string replayPackage_;
};
