#pragma once

#include "core/CommandHandler.h"
#include "core/EventListener.h"
#include "ui/DialogDelegate.h"
#include "ui/Widget.h"

#include <cstdint>
#include <string>

// The attempt counter of the artifacts screen (layout tag "ArtifactSubmit"):
// a missed submission costs one of 100 attempts in the free-to-play game
// types (16, 32, 48); the count comes back whole a day after the last reset
// or purchase, and a fresh set can be bought for mana ("price_attempts").
// The child "attempts" shows "N/100" in its label "value" while attempts can
// be used, "timer" the time to the next reset in its "value" once none is
// left. While shown it is the command handler "submit" ("buy"). Its state is
// two properties of the artifact manager, saved with it. Main thread.
class ArtifactSubmit : public Widget, public DialogDelegate, public CommandHandler, public EventListener {
public:
    static constexpr int32_t kAttemptsPerSet = 100;
    static constexpr int64_t kResetSeconds = 86400;
    static inline const std::string kHandlerName = "submit";
    static inline const std::string kLastTimeKey = "submitLastTime";
    static inline const std::string kAttemptsKey = "submitAttempts";

    ArtifactSubmit();
    ~ArtifactSubmit() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    // "buy" opens the purchase.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    bool onEvent(const Event& event) override;
    // " attempts=N limited=0|1 out=0|1".
    void describe(std::string& out) const override;

    // The attempts left while limited, else 100.
    int32_t getAttempts() const { return limited_ ? attempts_ : kAttemptsPerSet; }
    // One attempt less after a miss (limited and one left), saved.
    void useAttempt();
    bool isLimited() const { return limited_; }
    int64_t getLastResetTime() const { return lastResetTime_; }
    int32_t getPrice() const { return price_; }

private:
    void loadAttempts();
    void saveAttempts();
    void checkReset();
    void refresh();
    void updateAttemptsText();
    void updateTimerText();
    void showBuyBox();
    void buyAttempts();
    bool isOut() const { return limited_ && attempts_ == 0; }
    void setValueText(const char* child, const std::string& text, std::string& shown);

    int64_t lastResetTime_ = 0;
    int32_t attempts_ = kAttemptsPerSet;
    int32_t price_ = 0;
    // "price_attempts" holds a price: attempts are sold.
    bool priced_ = false;
    bool limited_ = false;
    // What the labels show, so that they are set only on a change.
    std::string attemptsShown_;
    std::string timerShown_;
    int64_t timerSeconds_ = -1;
};
