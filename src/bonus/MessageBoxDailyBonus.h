#pragma once

#include "ui/JMessageBox.h"

#include <memory>
#include <string>
#include <vector>

class BonusPack;

// The box in which the player collects the daily bonus: five day slots
// ("day_1".."day_5", each with "img_open", "img_close", "day_text",
// "bonus_pack" and the controllers "expand", "hide", "open"), an "arrow" over
// the current day, the requirement text and the goods of every day from the
// plan file. Opening the present ("open_bonus" or "get_reward") lays out the
// day's goods in "bonus_content", grants them once and sends
// "event_daily_bonus_receive" (sender the box, data the pack). The layout
// alone decides which buttons exist. Every named part is optional.
class MessageBoxDailyBonus : public JMessageBox {
public:
    static inline const std::string kDefaultLayoutFile = "message_box/message_box_daily_bonus.xml";

    // An empty name stands for the default layout file.
    explicit MessageBoxDailyBonus(const std::string& layoutFile);
    ~MessageBoxDailyBonus() override;

    void setDay(int day) { day_ = day; }
    int getDay() const { return day_; }
    bool isGranted() const { return granted_; }

    // The standard parts, then the closed state (the open one once granted).
    void willAppear() override;
    // Anchors only: no button modes, texts or price of the message box.
    void arrangeChildren() override;
    // Ignored while an opening animation plays; "open_bonus" and "get_reward"
    // open the present, every other button closes the box with result 1.
    void onButtonClicked(JButton* button) override;

    // The registry's pack planned for a day of 1..5, or null. An unreadable
    // plan is drawn anew and read once more. Holds the registry's lock while
    // it reads (and redraws) the plan.
    static std::shared_ptr<BonusPack> getPlannedBonusPack(int day);

private:
    void willAppearClose();
    void willAppearOpen();
    // The open state; `animateOthers` plays the other days' "hide" instead of
    // hiding them at once.
    void showOpen(bool animateOthers);
    void fillBonusContent();
    Widget* daySlot(int day);
    void releaseIcons();

    int day_ = 1;
    bool granted_ = false;
    std::vector<std::string> heldIcons_;
};
