#pragma once

#include "core/TimerListener.h"
#include "ui/JMessageBox.h"

#include <string>

class Label;

// The supersale box: another product (with a bonus pack) offered in place of
// the one asked for, both mana amounts and a countdown to the offer's end.
// The first (blue) stage cannot be closed: its close button turns it into
// the second (red, last-chance) stage, which any button, the back key or the
// countdown's end closes. "ok_button" buys the offered product once the box
// has gone.
class MessageBoxMinP : public JMessageBox, public TimerListener {
public:
    static constexpr float kTickSeconds = 0.1f;

    MessageBoxMinP(const std::string& layoutFile, std::string askedKey, std::string offeredKey);
    ~MessageBoxMinP() override;

    void willAppear() override;
    void didDisappear() override;
    void dismiss() override;
    void onButtonClicked(JButton* button) override;
    void onTimer(const JTime& elapsed) override;

    // The mana a product delivers, as decimal text ("bonus" pack included on request).
    static std::string getManaText(const std::string& key, bool withBonus);

    bool isSecondStage() const { return secondStage_; }
    bool isBuyRequested() const { return buyRequested_; }

private:
    void cancelTimer();

    std::string offeredKey_;
    std::string askedKey_;
    bool secondStage_ = false;
    bool buyRequested_ = false;
    Label* timeLabel_ = nullptr;
};
