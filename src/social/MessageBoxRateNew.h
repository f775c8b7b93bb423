#pragma once

#include "core/TimerListener.h"
#include "ui/DialogDelegate.h"
#include "ui/JMessageBox.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SchedulerTime;

// The box that asks the player to rate the game with one to five stars
// ("star1" … "star5", each holding "star_full" and "star_empty"; "gray" shows
// while no star is chosen, "red" once one is). Four or five stars and "rate"
// or "like" go to the store's rating page (the program's "rate_game"); fewer,
// or "dislike", open the feedback box with its "complain" button to the
// support page. "dislike" and "close" turn further suggestions off.
//
// Every button of the box, and the feedback box's "complain", answer here;
// the standard message-box handling runs for none of the box's own buttons.
//
// The box owns its feedback boxes; the latest lives as long as the box. One
// that a later one replaces is taken down and deleted only after the dialog
// queue reported it closed, in a later frame, never inside a callback that may
// still use it. Deleting the rate box takes a feedback box that still shows
// down with it.
class MessageBoxRateNew : public JMessageBox, public DialogDelegate, public TimerListener {
public:
    static inline const std::string kDefaultLayoutFile = "message_box/message_box_rate_new.xml";
    static inline const std::string kFeedbackLayoutFile = "message_box/message_box_rate2_new.xml";

    // An empty name stands for the default layout.
    explicit MessageBoxRateNew(const std::string& layoutFile);
    ~MessageBoxRateNew() override;
    MessageBoxRateNew(const MessageBoxRateNew&) = delete;
    MessageBoxRateNew& operator=(const MessageBoxRateNew&) = delete;

    // Starts without stars, then takes every button of the box.
    void willAppear() override;
    void onButtonClicked(JButton* button) override;
    // The feedback box: its "complain" button answers here.
    void dialogWillShow(Dialog* dialog, uint64_t tag) override;
    // The feedback box closed: any of its buttons but close (and back) opens
    // the support page, unless a complaint already opened it.
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    // Deletes the feedback boxes whose close was reported a frame ago.
    void onTimer(const JTime& elapsed) override;

    int32_t getRating() const { return rating_; }
    // The latest feedback box, or null.
    JMessageBox* getFeedbackBox() const;
    // Whether a feedback box is queued or shown and its close not reported yet.
    bool hasOpenFeedback() const;
    // Feedback boxes alive, the latest one included.
    size_t getFeedbackBoxCount() const { return feedback_.size(); }

    // The address of the support page: "support_url", "?" and the common query.
    static std::string supportAddress();

private:
    struct Feedback {
        std::unique_ptr<JMessageBox> box;
        bool shown = false;
        // The queue reported its close (or it was replaced before it showed).
        bool closed = false;
        // Closed at an earlier tick: deleted at this one.
        bool releaseDue = false;
        // A complaint opened the support page already.
        bool complained = false;
        // Replaced by a later feedback box.
        bool retired = false;
    };

    void updateStars();
    void showFeedbackBox();
    void openSupportPage();
    void scheduleRelease();
    Feedback* feedbackOf(const Dialog* dialog);
    // The latest feedback box's entry when it is not retired, else null.
    Feedback* currentFeedback();

    int32_t rating_ = 0;
    std::vector<Feedback> feedback_;
    SchedulerTime* scheduler_ = nullptr;
};
