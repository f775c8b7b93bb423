#pragma once

#include "animation/EffectorGroup.h"
#include "core/IUpdatable.h"
#include "ui/Widget.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class ChangeWidgetControllerDelegate;
class LayoutSwitchAnimation;

// The screen switcher. It knows screens only by name and gets them from its
// delegate. Requests {screen, transition} queue up; once per frame a state
// machine takes the oldest, tells the old screen it will disappear, prepares
// the new one, plays the transition, tells both screens when it is over and
// keeps a back history of names. Between switches it preloads the screens
// named for preloading a few milliseconds per frame, and while idle it
// updates the current screen.
//
// Threads: everything runs on the thread that constructed the switcher,
// except `changeWidget` (and `getCurrentName`), which other threads may call:
// their requests only join a locked incoming list, which the next update hands
// to the main-thread steps in arrival order unless the owner holds it.
class ChangeWidgetController : public IUpdatable {
public:
    // The pseudo screen name of a back request.
    static const std::string kBack;
    // The preload budget of a frame, in milliseconds.
    static constexpr uint64_t kPreloadBudgetMs = 5;

    struct Request {
        std::string name;
        std::string transition;
        // The screen is shown again even when it is the current one.
        bool again = false;
        // Of a back request: the screen it leaves (see `goBackFrom`).
        std::string leaving{};
    };
    // Milliseconds of a clock that the preload budget is measured on.
    using Clock = std::function<uint64_t()>;

    ChangeWidgetController();
    ~ChangeWidgetController() override;
    ChangeWidgetController(const ChangeWidgetController&) = delete;
    ChangeWidgetController& operator=(const ChangeWidgetController&) = delete;

    void setDelegate(ChangeWidgetControllerDelegate* delegate) { delegate_ = delegate; }
    void setBackEnabled(bool enabled) { backEnabled_ = enabled; }
    bool isBackEnabled() const { return backEnabled_; }
    void setChangeEventEnabled(bool enabled) { sendChangeEvent_ = enabled; }
    // The clock of the preload budget (the system time by default).
    void setClock(Clock clock);

    // Requests a switch to the named screen with the named transition. An
    // unknown screen, or the one shown or being entered, is not requested.
    void changeWidget(const std::string& name, const std::string& transition);
    // Requests the named screen shown again, also when it is on show or
    // being entered: what it shows has changed under it (the game it plays).
    // When it is the current screen as the request's turn comes, it
    // disappears and appears again in place, the delegate told as of a
    // switch; no transition and no history entry.
    void showAgain(const std::string& name);
    // A back request, when the history is enabled.
    void goBack(const std::string& transition);
    // A back request that leaves `screen`, when the history is enabled. When
    // its turn comes and another screen is shown, reached from `screen` (the
    // bank opened over it), the screens after the last `screen` of the
    // history go with it and the back lands on the screen before it. While
    // `screen` is shown, or when the history does not hold it, it is a plain
    // back request. Main thread only.
    void goBackFrom(const std::string& screen, const std::string& transition);
    // Switches at once: no request, transition, history entry, notification or event.
    void switchImmediately(const std::string& name);
    // Forgets the current screen, the history, the preload stack and every
    // request; a running transition ends with both screens opaque. Screen uses
    // held are kept.
    void reset();
    // Requests a switch as another thread does: the request waits in the
    // incoming list for the next update, or, while that list is held, for
    // its release.
    void requestLater(const std::string& name, const std::string& transition);
    // Holds or releases the requests of other threads (held ones wait).
    void setIncomingHeld(bool held) { incomingHeld_ = held; }
    bool isIncomingHeld() const { return incomingHeld_; }

    // Creates (once) and schedules the screen for preloading; null for an unknown name.
    Widget* schedulePreload(const std::string& name);
    void clearPreload() { preloadStack_.clear(); }

    // History.
    void popHistory();
    void popHistoryTo(const std::set<std::string>& names);
    void backTo(const std::set<std::string>& names, const std::string& transition);
    std::deque<std::string>& getBackHistory() { return history_; }
    const std::deque<std::string>& getBackHistory() const { return history_; }
    bool canGoBack() const { return backEnabled_ && history_.size() > 1; }

    // Queries. `getCurrentName` may be called from any thread.
    std::string getCurrentName() const;
    const std::string& getPreviousName() const { return previousName_; }
    int getState() const { return state_; }
    // A request waits (from any thread) or a transition runs.
    bool isBusy() const;
    bool canShowDialogs() const { return true; }
    size_t getRequestCount() const;
    size_t getPreloadCount() const { return preloadStack_.size(); }
    bool hasTransition() const;
    // The names for which this switcher holds one use.
    const std::set<std::string>& getAcquired() const { return acquired_; }

    // Once per frame: incoming requests, the transition, the states, preloading.
    void update(JTime elapsed) override;
    // The previous screen (during a switch), then the current one.
    void draw();
    // Brings a running transition to its end at once, both screens opaque; the
    // switch completes in the next update.
    void finishTransition();
    // Loads from the preload stack until it is empty or the budget (0: none,
    // and synchronous loading) has passed; true when the stack is empty.
    bool preload(uint64_t budgetMs);

private:
    using StateHandler = bool (ChangeWidgetController::*)(JTime);

    void requestOnMainThread(const std::string& name, const std::string& transition);
    void takeIncoming();
    bool hasRequests() const;
    void clearRequests();
    bool runState(JTime elapsed);
    void setState(int state) { state_ = state; }
    void setCurrentName(const std::string& name);
    Widget* screen(const std::string& name);
    Widget* getOrCreate(const std::string& name);
    void releaseIfPreloaded(const std::string& name);
    LayoutSwitchAnimation* createTransition(const std::string& name);
    void startTransition(const std::string& name);
    void updateTransition(JTime elapsed);
    // Deletes a running transition after making both of its screens opaque.
    void dropTransition();

    bool stateIdle(JTime elapsed);
    bool stateStart(JTime elapsed);
    bool stateLeave(JTime elapsed);
    bool stateSwitch(JTime elapsed);
    bool stateBegin(JTime elapsed);
    bool stateAnimate(JTime elapsed);
    bool stateAppear(JTime elapsed);
    bool stateFinish(JTime elapsed);

    static const StateHandler kStateHandlers[8];

    int state_ = 0;
    bool backEnabled_ = true;
    std::string previousName_;
    // Written on the main thread under the mutex, read there without it.
    std::string currentName_;
    std::deque<std::string> history_;
    Widget::PreloadStack preloadStack_;
    mutable std::mutex mutex_;
    std::deque<Request> requests_;
    std::vector<Request> incoming_;
    std::vector<Request> incomingWork_;
    std::set<std::string> acquired_;
    ChangeWidgetControllerDelegate* delegate_ = nullptr;
    bool sendChangeEvent_ = true;
    bool incomingHeld_ = false;
    std::thread::id owner_;
    Clock clock_;
    // The running transition (owned by the group), while there is one.
    EffectorGroup transitions_;
    LayoutSwitchAnimation* transition_ = nullptr;
};
