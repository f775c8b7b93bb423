#pragma once

#include "core/EventListener.h"
#include "tutorial/GlowTutorialBase.h"
#include "tutorial/TutorialPopup.h"

#include <string>

// On the shop screen: the first time the shop shows after the light first
// ran out, points at the shop item that sells light, until an item is
// clicked or bought or the shop goes.
class GlowTutorialTwoAHalf : public GlowTutorialBase, public EventListener {
public:
    static constexpr const char* kName = "GlowTutorialTwoAHalf";

    GlowTutorialTwoAHalf();
    ~GlowTutorialTwoAHalf() override;

    void start() override;
    std::string getConfigKey() const override { return "glow_tutorial_two_a_half"; }
    bool onEvent(const Event& event) override;
    void didDisappear() override;

    const std::string& getGoalName() const { return goalName_; }
    TutorialPopup& getPopup() { return popup_; }

private:
    TutorialPopup popup_;
    std::string goalName_;
};
