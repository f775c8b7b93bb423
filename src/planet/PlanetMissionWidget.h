#pragma once

#include "core/EventListener.h"
#include "planet/MissionSlot.h"
#include "planet/MissionSlotPopup.h"
#include "ui/DialogDelegate.h"
#include "ui/JButtonDelegate.h"
#include "ui/Widget.h"

#include <memory>
#include <string>
#include <vector>

// The planet screen's mission row (layout tag "PlanetMissionWidget"): slot
// buttons "slot_0", "slot_1", … show the listed missions with countdowns and
// arrows for new ones; a click describes a mission; after the planet's
// appear animation a completed mission is congratulated, and closing that box
// pays its reward. Main thread only.
class PlanetMissionWidget : public Widget, public EventListener, public JButtonDelegate, public DialogDelegate {
public:
    static constexpr uint64_t kMissionTag = 1;
    static constexpr uint64_t kCongratulationTag = 2;

    PlanetMissionWidget();
    ~PlanetMissionWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void willDisappear() override;
    void update(JTime elapsed) override;
    // " slots=N popups=N".
    void describe(std::string& out) const override;

    bool onEvent(const Event& event) override;
    void buttonClicked(JButton* button) override { onButtonClicked(button); }
    void onButtonClicked(JButton* button);
    void dialogWillShow(Dialog* dialog, uint64_t tag) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    void fillSlots();
    void hideSlots();
    void showCompletedMission();
    void showMissionInfo(const std::string& target);
    void showCongratulation(const std::string& target);
    void claimReward();
    void removePopups();

    char getDirection() const { return direction_; }
    const std::vector<MissionSlot>& getSlots() const { return slots_; }
    size_t getPopupCount() const { return popups_.size(); }
    bool isCongratulationPending() const { return pendingCongratulation_; }

private:
    void addSlotPopup(JButton* button, AnimationController* controller);
    void updateSlotTimer(MissionSlot& slot);
    void queueBox(const char* layoutFile, uint64_t tag, const char* textKey, const std::string& target);
    void fillBox(Dialog* dialog, const std::string& target, bool withTitle);

    char direction_ = 'L';
    bool pendingCongratulation_ = false;
    std::vector<MissionSlot> slots_;
    std::vector<std::unique_ptr<MissionSlotPopup>> popups_;
};
