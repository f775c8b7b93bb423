#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/Widget.h"

#include <string>
#include <vector>

class NotificationInfo;

// Pops up the entries of the in-game notification log one at a time: the
// oldest entry not shown yet, with its icon ("icon"), its text ("msg") and
// its click command ("clicker"), once the screen data sent
// "e_notification_can_show" and while no dialog is up or queued. The entry is
// marked shown after half a second on screen and taken off when the screen
// data sends "event_achievement_animation_end".
//
// The entry belongs to the log, which a reload empties: the widget holds it
// weakly and releases the icon by the path it copied.
class NotificationWidget : public Widget, public EventListener {
public:
    static constexpr float kShownAfterSeconds = 0.5f;

    NotificationWidget();
    ~NotificationWidget() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    bool onEvent(const Event& event) override;

    // The entry on screen; null when none or gone.
    NotificationInfo* getCurrent() const { return current_.get(); }

private:
    void tryShowNext();
    void fill(NotificationInfo& entry);
    void releaseIcon();

    WeakRef<NotificationInfo> current_;
    std::string iconPath_;
    bool dialogShown_ = false;
    bool canShow_ = false;
    bool showing_ = false;
    float timer_ = 0.0f;
    std::vector<std::string> playWords_{"play"};
};
