#pragma once

#include "ads/UniverseGame.h"
#include "animation/EffectorGroup.h"
#include "ui/Layout.h"

#include <cstdint>

// A showcase game's detail screen (layout tag "UniverseGameLayout"). The game
// comes from the message "game_id", or from "baner_id" when that names one of
// the maker's games (else "baner_url" is opened). It shows the game's
// pictures "logo_up" and "logo_bottom", the icon and texts "desc1"..."desc4",
// screenshots "screenshot1"..., the main button "but_main_1" and platform
// buttons "bpl1"... with icons "pl1"...; two columns ("_2col" widgets) for a
// game of more than five buttons when the screen has them. Its buttons pulse
// every five seconds.
class UniverseGameLayout : public Layout {
public:
    static constexpr uint64_t kPulsePeriodMs = 5000;

    UniverseGameLayout();

    void willAppear() override;
    void update(JTime elapsed) override;
    // Going to the background leaves the parameter "back".
    void lostFocus() override;

    const UniverseGame& getGame() const { return game_; }
    const std::string& getGameKey() const { return gameKey_; }
    Widget* getPlatforms() const { return platforms_; }
    size_t getPulseCount() const { return effectors_.size(); }
    // The showcase key of a "baner_id" naming one of the maker's games; empty
    // for any other.
    static std::string keyOfBannerId(const std::string& bannerId);

private:
    void setMainButton(unsigned number, const UniverseImageRef& image);
    bool usesTwoColumns();
    void pulse(Widget* widget, double delaySeconds);

    UniverseGame game_;
    std::string gameKey_;
    Widget* platforms_ = nullptr;
    uint64_t pulseClockMs_ = 0;
    EffectorGroup effectors_;
};
