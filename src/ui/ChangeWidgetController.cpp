/*
 * Switches between named screens with a request queue and a table of state handlers. Requests
 * enter requests_ directly on the owner thread or by way of incoming_, which update drains first;
 * update then advances the transition, runs handlers until one returns false and preloads. A
 * switch goes through states 1 to 7 and back to 0, and previousName_ names the old screen from
 * stateSwitch to stateFinish, so that both can be drawn and animated. mutex_ guards the request
 * lists and the writing of currentName_; it is not recursive, so methods that lock it must not be
 * called while it is held.
 */
#include "ui/ChangeWidgetController.h"

#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Factory.h"
#include "core/MessageQueue.h"
#include "ui/ChangeWidgetControllerDelegate.h"
#include "ui/LayoutSwitchAnimation.h"
#include "ui/WidgetServices.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <iterator>

namespace change_widget_detail {

// Joined with a screen name into a message name. A screen entered while such a message waits is
// treated as intermediate by stateSwitch and kept out of the history.
const std::string kIntermediatePrefix = "intermediate_";

MessageQueue* messages()
{
    WidgetServices* services = WidgetServices::instance();
    return services != nullptr ? services->getMessageQueue() : nullptr;
}

} // namespace change_widget_detail

const std::string ChangeWidgetController::kBack = "CWC_BACK";

// Indexed by state_, so the order here is the numbering the setState calls rely on. A handler
// returns true to run the next state in the same update and false to end the run for this frame.
const ChangeWidgetController::StateHandler ChangeWidgetController::kStateHandlers[8] = {
    &ChangeWidgetController::stateIdle,   &ChangeWidgetController::stateStart,
    &ChangeWidgetController::stateLeave,  &ChangeWidgetController::stateSwitch,
    &ChangeWidgetController::stateBegin,  &ChangeWidgetController::stateAnimate,
    &ChangeWidgetController::stateAppear, &ChangeWidgetController::stateFinish,
};

ChangeWidgetController::ChangeWidgetController()
    : owner_(std::this_thread::get_id()), clock_([] { return static_cast<uint64_t>(ofGetSystemTime()); })
{
}

ChangeWidgetController::~ChangeWidgetController()
{
    dropTransition();
}

void ChangeWidgetController::setClock(Clock clock)
{
    clock_ = std::move(clock);
}

// ------------------------------------------------------------------ requests

void ChangeWidgetController::changeWidget(const std::string& name, const std::string& transition)
{
    if (std::this_thread::get_id() != owner_) {
        std::lock_guard<std::mutex> guard(mutex_);
        incoming_.push_back(Request{name, transition});
        return;
    }
    requestOnMainThread(name, transition);
}

void ChangeWidgetController::requestLater(const std::string& name, const std::string& transition)
{
    std::lock_guard<std::mutex> guard(mutex_);
    incoming_.push_back(Request{name, transition});
}

// The screen is acquired and put on the preload stack before the request is queued, so loading can
// begin while the request waits, and an unknown name stops here. kBack skips this because its
// target is known only when stateSwitch reads the history.
void ChangeWidgetController::requestOnMainThread(const std::string& name, const std::string& transition)
{
    if (name != kBack && schedulePreload(name) == nullptr)
        return;
    if (name == currentName_)
        return;
    std::lock_guard<std::mutex> guard(mutex_);
    requests_.push_back(Request{name, transition});
}

void ChangeWidgetController::showAgain(const std::string& name)
{
    if (name.empty() || name == kBack || schedulePreload(name) == nullptr)
        return;
    std::lock_guard<std::mutex> guard(mutex_);
    requests_.push_back(Request{name, std::string(), true});
}

void ChangeWidgetController::goBack(const std::string& transition)
{
    if (backEnabled_)
        changeWidget(kBack, transition);
}

void ChangeWidgetController::goBackFrom(const std::string& screen, const std::string& transition)
{
    if (!backEnabled_)
        return;
    std::lock_guard<std::mutex> guard(mutex_);
    // Only the name is stored; stateSwitch looks it up in the history as it stands when the
    // request's turn comes.
    requests_.push_back(Request{kBack, transition, false, screen});
}

void ChangeWidgetController::takeIncoming()
{
    if (incomingHeld_)
        return;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (incoming_.empty())
            return;
        // The swap keeps the lock short and lets the loop below run without it, which is necessary
        // because requestOnMainThread takes the same mutex.
        incomingWork_.swap(incoming_);
    }
    for (const Request& request : incomingWork_)
        requestOnMainThread(request.name, request.transition);
    incomingWork_.clear();
}

bool ChangeWidgetController::hasRequests() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return !requests_.empty();
}

size_t ChangeWidgetController::getRequestCount() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return requests_.size() + incoming_.size();
}

void ChangeWidgetController::clearRequests()
{
    std::lock_guard<std::mutex> guard(mutex_);
    requests_.clear();
    incoming_.clear();
}

bool ChangeWidgetController::isBusy() const
{
    return getRequestCount() != 0 || hasTransition();
}

std::string ChangeWidgetController::getCurrentName() const
{
    if (std::this_thread::get_id() == owner_)
        return currentName_;
    std::lock_guard<std::mutex> guard(mutex_);
    return currentName_;
}

void ChangeWidgetController::setCurrentName(const std::string& name)
{
    std::lock_guard<std::mutex> guard(mutex_);
    currentName_ = name;
}

// The old screen gets both disappear calls and loses its use before the new one is acquired and
// gets both appear calls. The request lists are emptied last, so requests made by those callbacks
// are dropped too.
void ChangeWidgetController::switchImmediately(const std::string& name)
{
    if (name.empty() || name == kBack)
        return;
    if (Widget* current = screen(currentName_)) {
        current->willDisappear();
        current->didDisappear();
    }
    releaseIfPreloaded(currentName_);
    dropTransition();
    previousName_.clear();
    setState(0);
    setCurrentName(name);
    if (Widget* next = getOrCreate(name)) {
        next->willAppear();
        next->didAppear();
    }
    clearRequests();
}

void ChangeWidgetController::reset()
{
    backEnabled_ = true;
    dropTransition();
    previousName_.clear();
    setCurrentName(std::string());
    setState(0);
    history_.clear();
    preloadStack_.clear();
    clearRequests();
}

// ------------------------------------------------------------------ screens and uses

Widget* ChangeWidgetController::screen(const std::string& name)
{
    if (delegate_ == nullptr || name.empty())
        return nullptr;
    return delegate_->getLayout(this, name);
}

// Holds the count at one use per name: a name in acquired_ is answered by getLayout, which counts
// nothing. Only a name not yet held, or one whose screen no longer exists, goes on to
// getOrCreateLayout, and it joins the set only if a screen came back.
Widget* ChangeWidgetController::getOrCreate(const std::string& name)
{
    if (delegate_ == nullptr)
        return nullptr;
    if (acquired_.count(name) != 0) {
        if (Widget* existing = delegate_->getLayout(this, name))
            return existing;
    }
    Widget* created = delegate_->getOrCreateLayout(this, name);
    if (created == nullptr)
        return nullptr;
    acquired_.insert(name);
    return created;
}

void ChangeWidgetController::releaseIfPreloaded(const std::string& name)
{
    auto found = acquired_.find(name);
    if (found == acquired_.end())
        return;
    // Leaving the set first means that a second call for the same name finds nothing and gives
    // back no further use.
    acquired_.erase(found);
    if (delegate_ != nullptr)
        delegate_->releaseLayout(this, name);
}

Widget* ChangeWidgetController::schedulePreload(const std::string& name)
{
    Widget* widget = getOrCreate(name);
    if (widget != nullptr)
        preloadStack_.emplace_back(widget);
    return widget;
}

bool ChangeWidgetController::preload(uint64_t budgetMs)
{
    if (preloadStack_.empty())
        return true;
    uint64_t start = clock_();
    while (!preloadStack_.empty()) {
        // The clock is read before a step, not during it, so the last step may overrun. With a
        // budget of 5 ms and steps of 3 ms, the checks at 0 and 3 pass and the one at 6 stops,
        // after two steps.
        if (budgetMs != 0 && clock_() - start >= budgetMs)
            return false;
        // The entry is popped before its step because preloadStep receives the stack and may push
        // onto it. The newest entry is taken first, and one whose widget has been destroyed is
        // skipped.
        WeakRef<Widget> next = preloadStack_.back();
        preloadStack_.pop_back();
        if (Widget* widget = next.get())
            widget->preloadStep(preloadStack_, budgetMs != 0);
    }
    return true;
}

// ------------------------------------------------------------------ history

void ChangeWidgetController::popHistory()
{
    if (!history_.empty())
        history_.pop_back();
}

void ChangeWidgetController::popHistoryTo(const std::set<std::string>& names)
{
    // The matching name stays as the last entry; without a match the history ends up empty.
    while (!history_.empty() && names.count(history_.back()) == 0)
        history_.pop_back();
}

// Takes the matching name off as well, since stateSwitch adds it again on arrival. With history
// menu, map, shop and names holding map, shop and map are popped, and the switch to map leaves
// menu, map. If no name matches, the target is the oldest entry. Waiting requests are cleared so
// that none runs before this one.
void ChangeWidgetController::backTo(const std::set<std::string>& names, const std::string& transition)
{
    std::string target;
    while (!history_.empty()) {
        target = history_.back();
        history_.pop_back();
        if (names.count(target) != 0)
            break;
    }
    clearRequests();
    changeWidget(target, transition);
}

// ------------------------------------------------------------------ the frame

void ChangeWidgetController::update(JTime elapsed)
{
    takeIncoming();
    // Advanced before the states run, so a transition that ends in this frame lets stateAnimate
    // move on in the same update.
    updateTransition(elapsed);
    while (runState(elapsed)) {
    }
    preload(kPreloadBudgetMs);
}

bool ChangeWidgetController::runState(JTime elapsed)
{
    if (state_ < 0 || state_ >= 8)
        return false;
    return (this->*kStateHandlers[state_])(elapsed);
}

void ChangeWidgetController::draw()
{
    if (!previousName_.empty()) {
        if (Widget* previous = screen(previousName_))
            previous->render();
    }
    if (Widget* current = screen(currentName_))
        current->render();
}

bool ChangeWidgetController::stateIdle(JTime elapsed)
{
    if (!hasRequests()) {
        if (Widget* current = screen(currentName_))
            current->update(elapsed);
        return false;
    }
    setState(1);
    return true;
}

bool ChangeWidgetController::stateStart(JTime)
{
    if (!hasRequests() && preload(kPreloadBudgetMs))
        return false;
    setState(2);
    return true;
}

bool ChangeWidgetController::stateLeave(JTime)
{
    // Checked before willDisappear, so the current screen is not told to leave when no request is
    // left to serve.
    if (!hasRequests()) {
        setState(0);
        return true;
    }
    if (Widget* current = screen(currentName_))
        current->willDisappear();
    setState(3);
    return true;
}

// Takes the oldest request, turns a back request into a name from the history, then either shows
// the current screen again or starts the switch. The lock covers only the removal from the queue,
// because the screen callbacks that follow may request switches and so need the mutex.
bool ChangeWidgetController::stateSwitch(JTime)
{
    Request request;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (requests_.empty()) {
            setState(0);
            return true;
        }
        request = std::move(requests_.front());
        requests_.pop_front();
    }
    // The intermediate notes concern the screen being left; its message is
    // consumed whatever the request.
    Widget* leaving = screen(currentName_);
    bool leavingIntermediate = leaving != nullptr && leaving->isIntermediate();
    bool hadMessage = false;
    if (MessageQueue* messages = change_widget_detail::messages())
        hadMessage = !messages->popMessage(change_widget_detail::kIntermediatePrefix + currentName_).empty();

    std::string target = request.name;
    if (request.name == kBack && backEnabled_) {
        // With history menu, game, bank, the bank shown and a request leaving game, the search
        // from the end finds game. The base of the next reverse iterator points at that same
        // entry, so game and bank are erased and menu becomes the target.
        auto left = std::find(history_.rbegin(), history_.rend(), request.leaving);
        if (!request.leaving.empty() && request.leaving != currentName_ && left != history_.rend()) {
            // The screen shown was reached from the one the request leaves:
            // both go, and whatever lies between them.
            history_.erase(std::next(left).base(), history_.end());
        } else {
            // A history holding only the screen being left is kept: the back
            // request then refreshes that screen.
            bool onlyTheCurrent = history_.size() == 1 && history_.back() == currentName_;
            // An intermediate screen, or one entered with a message, added no entry, so the last
            // one is already the screen to return to and must stay. Otherwise the last entry is
            // the screen being left: menu, map becomes menu.
            if (!leavingIntermediate && !hadMessage && !history_.empty() && !onlyTheCurrent)
                history_.pop_back();
        }
        target = history_.empty() ? std::string() : history_.back();
    }

    // An empty target, as a back request with an empty history gives, also refreshes the current
    // screen. stateLeave has already called willDisappear, so didDisappear completes that pair
    // before the screen appears again.
    if (target.empty() || target == currentName_) {
        const bool notify = request.again && delegate_ != nullptr && !currentName_.empty();
        if (Widget* current = screen(currentName_)) {
            current->didDisappear();
            if (notify)
                delegate_->layoutWillChange(this, currentName_);
            current->willAppear();
            current->didAppear();
        }
        if (notify)
            delegate_->layoutDidChange(this, currentName_);
        setState(0);
        return false;
    }

    previousName_ = currentName_;
    setCurrentName(target);
    // Without a budget the whole stack is loaded now, so a screen scheduled by its request is
    // ready before willAppear.
    preload(0);
    // A back target was not acquired by its request and may have been released when it was last
    // left, so it is acquired here if needed.
    Widget* next = getOrCreate(target);
    if (next != nullptr)
        next->willAppear();

    // The message is only tested here. It is popped when this screen is left, which tells the back
    // handling above that no entry was added.
    bool targetIntermediate = next != nullptr && next->isIntermediate();
    bool targetMessage = false;
    if (MessageQueue* messages = change_widget_detail::messages())
        targetMessage = messages->hasMessage(change_widget_detail::kIntermediatePrefix + target);
    // A back request adds nothing, since its target is already the last entry.
    if (!targetIntermediate && !targetMessage && backEnabled_ && request.name != kBack &&
        (history_.empty() || history_.back() != target))
        history_.push_back(target);

    if (delegate_ != nullptr)
        delegate_->layoutWillChange(this, currentName_);
    startTransition(request.transition);
    setState(4);
    return true;
}

bool ChangeWidgetController::stateBegin(JTime)
{
    if (Widget* current = screen(currentName_))
        current->update(JTime());
    setState(5);
    return true;
}

bool ChangeWidgetController::stateAnimate(JTime elapsed)
{
    // Also true when no transition was named or none could be created; the remaining states then
    // run at once, and the whole switch can finish within one update.
    if (!hasTransition()) {
        setState(6);
        return true;
    }
    if (Widget* current = screen(currentName_))
        current->update(elapsed);
    if (Widget* previous = screen(previousName_))
        previous->update(elapsed);
    return false;
}

bool ChangeWidgetController::stateAppear(JTime)
{
    if (Widget* current = screen(currentName_)) {
        current->didAppear();
        // Scheduling may create screens, never this one: its list stays put.
        const std::vector<std::string>& names = current->getPreloadNames();
        for (size_t i = 0; i < names.size(); ++i) {
            // stateFinish is about to give back the use of the previous screen, so it is not put
            // on the preload stack here.
            if (!previousName_.empty() && names[i] == previousName_)
                continue;
            schedulePreload(names[i]);
        }
    }
    setState(7);
    return true;
}

bool ChangeWidgetController::stateFinish(JTime)
{
    // didDisappear must come before the release, since the screen may be gone once its use is
    // given back. On the first switch previousName_ is empty and both steps do nothing.
    if (Widget* previous = screen(previousName_))
        previous->didDisappear();
    releaseIfPreloaded(previousName_);
    if (delegate_ != nullptr)
        delegate_->layoutDidChange(this, currentName_);
    previousName_.clear();
    if (sendChangeEvent_)
        sendNamedEvent(kEventWidgetDidChange, EventValue(this), EventValue(currentName_));
    setState(0);
    // Ends this frame's run, so a request still waiting is taken up in the next update.
    return false;
}

// ------------------------------------------------------------------ transitions

LayoutSwitchAnimation* ChangeWidgetController::createTransition(const std::string& name)
{
    if (name.empty())
        return nullptr;
    return im::Factory::create<LayoutSwitchAnimation>(name);
}

void ChangeWidgetController::startTransition(const std::string& name)
{
    LayoutSwitchAnimation* transition = createTransition(name);
    if (transition == nullptr)
        return;
    transition->setLayouts(screen(previousName_), screen(currentName_));
    transitions_.add(transition, true);
    transition_ = transition;
    // The starting state.
    updateTransition(JTime());
}

void ChangeWidgetController::updateTransition(JTime elapsed)
{
    if (transitions_.isEmpty())
        return;
    transitions_.update(elapsed);
    // The group owns the transition and lets go of it when it ends, so the pointer has to be
    // cleared along with it.
    if (transitions_.isEmpty())
        transition_ = nullptr;
}

bool ChangeWidgetController::hasTransition() const
{
    return !transitions_.isEmpty();
}

void ChangeWidgetController::dropTransition()
{
    // Must precede the clear, which deletes the transition; otherwise screens stopped in mid-fade
    // would stay partly transparent.
    if (transition_ != nullptr)
        transition_->makeOpaque();
    transitions_.clear();
    transition_ = nullptr;
}

void ChangeWidgetController::finishTransition()
{
    if (transition_ == nullptr)
        return;
    // With a delay of 200 ms, a duration of 1000 ms and 500 ms elapsed, 700 ms remain. A negative
    // rest becomes zero so that time never runs backwards.
    JTime remaining = transition_->getDelay() + transition_->getDuration() - transition_->getElapsed();
    if (remaining < JTime::zero)
        remaining = JTime::zero;
    updateTransition(remaining);
    // A remainder lost to rounding.
    if (!transitions_.isEmpty())
        updateTransition(JTime::fromMilliseconds(1.0));
}
