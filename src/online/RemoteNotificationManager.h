#pragma once

#include "core/EventListener.h"
#include "ui/DialogDelegate.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class RemoteNotification;

// Queues push messages and runs them one at a time: the next one at a screen
// change (or when one arrives over a settled screen) once the previous handler
// is done. Every message that ran is remembered by number in
// "processed_remote_notifications" and never runs again. Also the player's
// push switch (a yes/no box) and the report of a new push token.
//
// Made on the set-up thread; everything else on the main thread.
class RemoteNotificationManager : public EventListener, public DialogDelegate {
public:
    // Push state: off, switched on and waiting for a token, on.
    static constexpr int kStateOff = 0;
    static constexpr int kStateWaiting = 1;
    static constexpr int kStateOn = 2;

    struct PendingNotification {
        std::unique_ptr<RemoteNotification> handler;
        uint64_t number = 0;
        std::string origin;
        std::string parameters;
    };

    // Brings the device's registration in line with the player's choice and
    // listens for screen changes and token changes.
    RemoteNotificationManager();
    ~RemoteNotificationManager() override;
    RemoteNotificationManager(const RemoteNotificationManager&) = delete;
    RemoteNotificationManager& operator=(const RemoteNotificationManager&) = delete;

    // The message that opened the game; it runs at the first screen change.
    bool addLaunchNotification(const std::string& id, uint64_t number, const std::string& parameters);
    // A message that arrived while the game runs; it runs at once over a
    // settled screen.
    void addReceivedNotification(const std::string& id, uint64_t number, const std::string& parameters);
    // False (nothing queued) when no handler is registered for the kind.
    bool enqueue(const std::string& origin, const std::string& id, uint64_t number, const std::string& parameters);
    // Runs the next message not processed yet, when the last one is done.
    void runPending();

    // The switch box: turning push messages on (or off); `replyEvent`, when
    // not empty, is sent once the player agreed.
    void showToggleBox(bool on, const std::string& replyEvent);
    int getState() const { return state_; }
    size_t getPendingCount() const { return pending_.size(); }
    const RemoteNotification* getCurrent() const { return current_.get(); }

    bool onEvent(const Event& event) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

private:
    std::deque<PendingNotification> pending_;
    std::unique_ptr<RemoteNotification> current_;
    std::string replyEvent_;
    int state_ = kStateOff;
};
