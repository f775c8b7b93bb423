#pragma once

#include "core/IUpdatable.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

class Dialog;
class DialogDelegate;
class DialogLayoutDelegate;
struct DialogRequest;

// Shows queued dialogs one at a time, in order: sets the dialog up, has its
// layout delegate attach it, waits for the appear animation, leaves it alone
// until it dismisses itself, waits for the dismiss animation, has it detached,
// reports it closed, and moves on.
//
// States: 0 settled, 1 hiding, 2 switching, 3 appearing.
//
// Dialogs and delegates are held through weak links. A request whose dialog
// is destroyed after it was queued counts as dismissed: it is never attached
// or detached, and its dialog delegate hears dialogDidClose(null, tag) once.
//
// Threads: enqueue may be called from any thread; everything else, every
// dialog and delegate call included, runs on the main thread.
class DialogManager : public IUpdatable {
public:
    // Whether the manager may move this frame. Without one the application
    // decides: a current screen, and dialogs allowed.
    class Host {
    public:
        virtual ~Host() = default;
        virtual bool hasCurrentScreen() const = 0;
        virtual bool canShowDialogs() const = 0;
    };

    static constexpr int kSettled = 0;
    static constexpr int kHiding = 1;
    static constexpr int kSwitching = 2;
    static constexpr int kAppearing = 3;

    DialogManager();
    // Deletes every request without telling anyone, and clears the manager
    // link of the dialogs it was showing or taking down.
    ~DialogManager() override;
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    // Appends a request; nothing else happens before the next update.
    void enqueue(Dialog* dialog, DialogLayoutDelegate* layoutDelegate, DialogDelegate* dialogDelegate,
                 uint64_t tag);
    void update(JTime frameTime) override;
    // The current request's dialog dismissed itself: it is taken down once its
    // animation ends and the next request comes up. A dialog that is not the
    // current request's is ignored (null matches a request without a dialog).
    void onDialogDismissed(Dialog* dialog);
    // Takes everything down at once, without animations: the dialog being
    // taken down, the current one, then every queued one. Unless `silent`,
    // each dialog delegate hears dialogDidClose.
    void closeAll(bool silent);

    // The current request's dialog, or null.
    Dialog* currentDialog() const;
    // No current or previous request and nothing queued.
    bool isEmpty() const;
    int getState() const { return state_; }
    // Requests waiting in the queues.
    size_t getQueuedCount() const;

    // Not owned; null returns to the application's answers.
    void setHost(const Host* host) { host_ = host; }

private:
    using RequestPtr = std::unique_ptr<DialogRequest>;

    RequestPtr popNext();
    static bool isSettled(const DialogRequest* request);
    bool mayMove() const;
    // The program holds new dialogs back (a page over the game).
    bool holdsBack() const;
    bool dialogsAllowed() const;
    // The current request, when its dialog was destroyed, counts as dismissed.
    void dropDestroyedCurrent();
    void runHiding();
    void runSwitching();
    void runAppearing();
    // Detaches, reports and deletes a request that was taken down.
    static void finishRequest(RequestPtr request, bool silent);
    // Takes a request down at once: didDisappear after an earlier
    // willDisappear, else hideImmediately; then finishRequest.
    static void takeDownNow(RequestPtr request, bool silent);

    mutable std::mutex mutex_;
    std::deque<RequestPtr> normalQueue_;
    std::deque<RequestPtr> priorityQueue_;
    RequestPtr previousRequest_;
    RequestPtr currentRequest_;
    int state_ = kSettled;
    const Host* host_ = nullptr;
    // Counts the changes that callbacks may make under a running step.
    uint64_t changes_ = 0;
};
