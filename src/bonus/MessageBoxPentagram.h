#pragma once

#include "core/EventListener.h"
#include "ui/DialogDelegate.h"
#include "ui/JMessageBox.h"

#include <cstdint>
#include <string>

class Label;

// The light box, shown when a reaction lacks light: how much light is left
// and when the next unit comes, and four ways to more: a rewarded video (two
// buttons), a few units for mana, a full light for the price of "light3", or
// closing. It asks about once a second whether a video is ready and closes
// itself once the light counts as full. Made anew for each showing.
class MessageBoxPentagram : public JMessageBox, public DialogDelegate, public EventListener {
public:
    static inline const std::string kLayoutFile = "message_box/message_box_pentagram.xml";

    MessageBoxPentagram();
    ~MessageBoxPentagram() override;

    void willAppear() override;
    // Leaves every event.
    void didDisappear() override;
    void update(JTime elapsed) override;
    void onButtonClicked(JButton* button) override;
    void dialogDidClose(Dialog*, uint64_t) override {}
    // Takes the presence answers; never consumes an event.
    bool onEvent(const Event& event) override;

    void updateTexts();
    void updateTimer();
    void updateButtons();
    void requestAdPresence();

    bool isAdAvailable() const { return adAvailable_; }
    bool isAdStarted() const { return adStarted_; }
    int getGlowPerAd() const { return glowPerAd_; }
    int getGlowPerMana() const { return glowPerMana_; }
    int getManaPrice() const { return manaPrice_; }
    int getFullLightPrice() const { return fullLightPrice_; }

private:
    void readConfig();
    void findLabels();
    // Sets a label's literal text only when it differs.
    static void setLabel(Label* label, const std::string& text);
    bool buy(const std::string& button, uint64_t price, std::vector<std::string>& list);

    bool adAvailable_ = false;
    int glowPerAd_ = 1;
    int glowPerMana_ = 4;
    int manaPrice_ = 200;
    int fullLightPrice_ = 0;
    bool adStarted_ = false;
    JButton* watchButton_ = nullptr;
    JButton* watchButtonBottom_ = nullptr;
    JButton* closeButton_ = nullptr;
    float presenceTimer_ = 1.0f;

    Label* title_ = nullptr;
    Label* time_ = nullptr;
    Label* button4Text_ = nullptr;
    Label* button1Desc_ = nullptr;
    Label* buttonBottomDesc_ = nullptr;
    Label* button2Text_ = nullptr;
    Label* button2Desc_ = nullptr;
    Label* button3Text_ = nullptr;
    // The seconds the timer texts show; below 0 before the first.
    int64_t shownSeconds_ = -2;
};
