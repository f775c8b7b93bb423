#pragma once

#include "bonus/FortuneSlot.h"
#include "core/JTime.h"
#include "ui/DialogDelegate.h"
#include "ui/JButtonDelegate.h"
#include "ui/Layout.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BonusPack;
class Widget;

// The fortune wheel screen: eight prize slots drawn from the table
// "fortune_wheel_slots" each time it is shown, one free spin every
// "fortune_free_spin_cooldown" seconds and bought spins for mana. The winner
// is chosen first by per-cycle quotas; the wheel then turns to it frame by
// frame and the prize is granted one second after it stopped. A chosen prize
// is kept under "fortune_pending_win" until it is granted, so leaving the
// screen or quitting mid-spin never loses it. Main thread only; the wall
// clock for the free spin, the process-wide `rand` for every draw.
class MessageBoxFortune : public Layout, public JButtonDelegate, public DialogDelegate {
public:
    static constexpr int kPositions = 8;
    static constexpr int kSubSteps = 30;
    static constexpr int kNoMoneyTag = 2;
    static constexpr int kNoMoneyNoStoreTag = 3;
    // A slot spans 22.5 degrees either side of its position. The wheel stops
    // 10 degrees past the winner's position, give or take this random spread
    // (8 degrees, in radians), so the pointer rests 2 to 18 degrees into the
    // won slot: at least 4.5 degrees from either neighbour.
    static constexpr float kStopSpread = 0.13962634f;

    MessageBoxFortune();
    ~MessageBoxFortune() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    void buttonClicked(JButton* button) override;
    void dumpState(std::string& out) const override;

    void startSpin();
    void stepSpin(JTime dt);
    void grantWin();
    void payJackpot();

    // State for tests and the dump.
    const std::vector<FortuneSlot>& getSlots() const { return slots_; }
    const std::array<int32_t, kPositions>& getPositions() const { return positions_; }
    int32_t getWinner() const { return winner_; }
    bool isSpinning() const { return spinning_; }
    bool isLanded() const { return landed_; }
    bool isFreeSpinReady() const { return freeSpinReady_; }
    float getAngle() const { return angle_; }
    float getTargetAngle() const { return targetAngle_; }
    int32_t getStars() const { return stars_; }
    int32_t chooseWinner();
    // Appends the prize table's entries to the candidates (the jackpot
    // amounts and the chest's pack taken from whichever entry holds them).
    void parseTable(const std::string& text);

private:
    void drawSlots();
    void placeSlots();
    void refreshSpinButtons();
    int32_t syncCounters(bool write);
    void resetCycle();
    void showStars(int32_t count);
    void playWinAnimation();
    void sendSpinEvent(const std::string& text);
    void keepPendingWin();
    void grantPendingFromEarlierRun();

    std::vector<FortuneSlot> candidates_;
    std::vector<FortuneSlot> slots_;
    std::array<int32_t, kPositions> positions_{};
    Widget* wheelTable_ = nullptr;
    Widget* wheelArrow_ = nullptr;
    Widget* starsWidget_ = nullptr;

    float angle_ = 0.0f;
    float prevAngle_ = 0.0f;
    float startAngle_ = 0.0f;
    float targetAngle_ = 0.0f;
    float arrowAngle_ = 0.0f;
    float arrowVelocity_ = 0.0f;
    JTime elapsed_;
    JTime duration_;

    bool spinning_ = false;
    bool landed_ = false;
    bool freeSpinReady_ = false;
    int32_t winner_ = -1;
    int32_t stars_ = 0;
    std::array<int32_t, 3> jackpotMana_{};
    std::shared_ptr<BonusPack> grantedPack_;
    std::string chestPackName_;
    std::string countdownFormat_ = "Free spin in %s";
    int64_t countdownShown_ = -1;
    uint64_t spinCount_ = 0;
    uint64_t spinSize_ = 0;
};
