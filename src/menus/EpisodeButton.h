#pragma once

#include "animation/EffectorDelegate.h"
#include "core/EventListener.h"
#include "ui/Widget.h"

#include <string>

class Game;

// The button of one package on the episode tree (layout tags "EpisodeButton"
// and "EpisodeControl"); its name is the package's. It shows and hides its
// children by the package's state: "play" (a button, "ready" state when the
// package is completed and the state has a picture; its label
// "statsElements" counts the opened elements, "TITLE_EPISODE_ELEMENTS"),
// "ready", "locked" (its "price", a price tag or a label, shows the package's
// mana price while the package is sold for mana in this edition, and is
// hidden otherwise), "icon_locked"/"icon", "unloced_progress" (hidden for a
// completed package unless "hide_progress" is 0), "unloced_reset", "icon_buy"
// (hidden while the kids-safe option blocks the package); the package the
// player should play next plays "anim_click_me". An adult package counts as
// locked while the kids-safe option is on. It refreshes when about to appear
// and whenever a package is unlocked ("e_game_unlocked"). Main thread only.
class EpisodeButton : public Widget, public EffectorDelegate, public EventListener {
public:
    EpisodeButton();
    explicit EpisodeButton(const std::string& name);
    ~EpisodeButton() override;

    // "hide_progress".
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void willDisappear() override;
    void effectorFinished(Effector* /*effector*/) override {}
    // Refreshes on "e_game_unlocked"; never consumes.
    bool onEvent(const Event& event) override;
    // " unlocked=0|1 completed=0|1 next=0|1".
    void describe(std::string& out) const override;

    // Shows the children by the package's state.
    void refresh();
    // Whether the package is the first unlocked and unfinished one of the
    // main chain.
    bool isNextToPlay() const;
    // The package's state (both false without a package).
    bool isPackageUnlocked() const;
    bool isPackageCompleted() const;
    bool isHideProgress() const { return hideProgress_; }

private:
    Game* package() const;

    bool hideProgress_ = true;
};
