#pragma once

#include "animation/EffectorGroup.h"
#include "ui/JButtonDelegate.h"
#include "ui/Layout.h"

#include <string>
#include <vector>

// The portrait play menu (class "PlayMenu"): the entries, direct children of
// "content_widget", fly in from above the screen when it appears, the lower
// ones first; a one-line "PLAY_MENU" message names the entry ("widget_" and
// the name) to open around, which jumps to the corner and returns while the
// others arrive from above and below it. A click on an entry's button flies
// every entry out around that entry ("main_game" excepted). "main_game"
// (screen, parameter) shows the screen when the first package is unlocked and
// starts that package otherwise. Main thread only.
class PlayMenu : public Layout, public JButtonDelegate {
public:
    // Where entries wait above and below the screen.
    static constexpr float kAbove = -300.0f;
    static constexpr float kBelowMargin = 100.0f;
    static constexpr float kFlyOutAbove = -100.0f;
    static constexpr double kFlight = 0.1;
    static constexpr double kStagger = 0.7;

    PlayMenu();
    ~PlayMenu() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void buttonClicked(JButton* button) override;
    void buttonPressed(JButton* /*button*/) override {}
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    // The entries' motions (owned).
    const EffectorGroup& getMotions() const { return motions_; }

private:
    Widget* content();

    EffectorGroup motions_;
};
