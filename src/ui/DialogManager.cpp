/*
 * Moves requests from the queues through the current slot to the previous slot, where they are
 * taken down. A dismissal puts the current request in the previous slot, pulls up the next one and
 * restarts at hiding; later updates send willDisappear, wait for the old animation, show the new
 * dialog, detach the old one and wait for the new animation. Callbacks may re-enter the manager,
 * so a step that calls out compares changes_ with its own mark and stops if they differ. The mutex
 * guards just the two queues; slots and state belong to the main thread.
 */
#include "ui/DialogManager.h"

#include "ui/Dialog.h"
#include "ui/DialogRequest.h"
#include "ui/WidgetServices.h"

#include <utility>
#include <vector>

DialogManager::DialogManager() = default;

DialogManager::~DialogManager()
{
    for (RequestPtr* request : {&previousRequest_, &currentRequest_}) {
        if (*request == nullptr)
            continue;
        Dialog* dialog = (*request)->getDialog();
        // The link is cleared only if it still points here, as another manager may have taken the
        // dialog since.
        if (dialog != nullptr && dialog->getManager() == this)
            dialog->setManager(nullptr);
    }
}

void DialogManager::enqueue(Dialog* dialog, DialogLayoutDelegate* layoutDelegate, DialogDelegate* dialogDelegate,
                            uint64_t tag)
{
    // Built before the lock is taken, which keeps the locked part down to the push.
    auto request = std::make_unique<DialogRequest>(dialog, layoutDelegate, dialogDelegate, tag);
    std::lock_guard<std::mutex> guard(mutex_);
    normalQueue_.push_back(std::move(request));
}

DialogManager::RequestPtr DialogManager::popNext()
{
    std::lock_guard<std::mutex> guard(mutex_);
    // The normal queue is reached only when the priority queue is empty; within a queue the oldest
    // request goes first.
    for (std::deque<RequestPtr>* queue : {&priorityQueue_, &normalQueue_}) {
        if (!queue->empty()) {
            RequestPtr request = std::move(queue->front());
            queue->pop_front();
            return request;
        }
    }
    return nullptr;
}

bool DialogManager::isSettled(const DialogRequest* request)
{
    if (request == nullptr)
        return true;
    Dialog* dialog = request->getDialog();
    // Settled means there is nothing to wait for: the dialog is gone, stands still, or has no
    // parent to update it.
    return dialog == nullptr || !dialog->isAnimating() || dialog->getParent() == nullptr;
}

bool DialogManager::mayMove() const
{
    if (host_ != nullptr)
        return host_->hasCurrentScreen();
    WidgetServices* services = WidgetServices::instance();
    return services != nullptr && services->getCurrentScreen() != nullptr;
}

bool DialogManager::holdsBack() const
{
    WidgetServices* services = WidgetServices::instance();
    return services != nullptr && services->holdsDialogsBack();
}

bool DialogManager::dialogsAllowed() const
{
    if (host_ != nullptr)
        return host_->canShowDialogs();
    WidgetServices* services = WidgetServices::instance();
    return services != nullptr && services->canShowDialogs();
}

void DialogManager::update(JTime)
{
    if (!mayMove())
        return;
    // This may set the state to hiding, so it comes before the switch, which then handles the new
    // state in the same frame.
    dropDestroyedCurrent();
    switch (state_) {
    case kSettled:
        // Being held back stops just the start from rest; a change already under way goes on.
        if (currentRequest_ != nullptr || holdsBack())
            return;
        currentRequest_ = popNext();
        if (currentRequest_ == nullptr)
            return;
        ++changes_;
        state_ = kHiding;
        // With nothing to hide, this only moves on to switching, so a first dialog appears at the
        // next update at the earliest.
        runHiding();
        return;
    case kHiding:
        runHiding();
        return;
    case kSwitching:
        runSwitching();
        return;
    case kAppearing:
        runAppearing();
        return;
    default:
        return;
    }
}

void DialogManager::dropDestroyedCurrent()
{
    // Before the switch a destroyed dialog is skipped there; once shown or
    // appearing, it counts as dismissed.
    if (state_ != kSettled && state_ != kAppearing)
        return;
    if (currentRequest_ == nullptr || !currentRequest_->isDialogGone())
        return;
    ++changes_;
    // The previous slot is empty in both states let through above, since switching emptied it, so
    // no request is overwritten.
    previousRequest_ = std::move(currentRequest_);
    currentRequest_ = popNext();
    state_ = kHiding;
}

void DialogManager::runHiding()
{
    // Set before willDisappear is called, so that a state set by a callback is not overwritten
    // afterwards.
    state_ = kSwitching;
    if (previousRequest_ == nullptr)
        return;
    if (Dialog* dialog = previousRequest_->getDialog()) {
        // Lets takeDownNow send just didDisappear if the request is cut short later, instead of a
        // second willDisappear.
        previousRequest_->disappearing = true;
        dialog->willDisappear();
    }
}

void DialogManager::runSwitching()
{
    if (!dialogsAllowed())
        return;
    // A leaving dialog that is attached nowhere is not updated: its dismiss
    // animation would never end (its layout delegate may be gone).
    if (!isSettled(previousRequest_.get()))
        return;
    // State and mark are set before the first callback. If willAppear dismisses the dialog,
    // onDialogDismissed raises changes_ from, say, 5 to 7 and sets hiding; the step sees 7 instead
    // of its mark 5 and leaves that new state alone.
    state_ = kAppearing;
    const uint64_t mark = ++changes_;

    bool skipped = false;
    if (DialogRequest* current = currentRequest_.get()) {
        Dialog* dialog = current->getDialog();
        if (current->isDialogGone()) {
            // Destroyed while queued: it counts as dismissed.
            skipped = true;
        } else if (dialog != nullptr) {
            // Linked before willAppear, because a dismiss from inside it reaches the manager
            // through this link.
            dialog->setManager(this);
            dialog->willAppear();
            if (changes_ != mark)
                return;
            // Read again through the weak link, as willAppear may have destroyed the dialog. One
            // whose XML is not loaded is skipped too, and is never attached here.
            dialog = current->getDialog();
            skipped = dialog == nullptr || !dialog->isXmlLoaded();
        }
        if (!skipped) {
            if (DialogDelegate* delegate = current->dialogDelegate.get()) {
                delegate->dialogWillShow(dialog, current->tag);
                if (changes_ != mark)
                    return;
            }
            if (DialogLayoutDelegate* layout = current->layoutDelegate.get()) {
                layout->showDialog(current->getDialog(), current->tag);
                if (changes_ != mark)
                    return;
            }
        }
    }

    if (previousRequest_ != nullptr) {
        // Moved to a local first: a callback that calls closeAll or dismisses the new dialog then
        // finds the slot empty and can't take this request down twice. The old dialog leaves after
        // the new one is attached.
        RequestPtr previous = std::move(previousRequest_);
        if (Dialog* dialog = previous->getDialog())
            dialog->didDisappear();
        finishRequest(std::move(previous), false);
        if (changes_ != mark)
            return;
    }

    if (skipped) {
        // Taken down in the next pass through hiding and switching, like a
        // dismissed one.
        ++changes_;
        previousRequest_ = std::move(currentRequest_);
        currentRequest_ = popNext();
        state_ = kHiding;
    }
}

void DialogManager::runAppearing()
{
    // With no current request this passes at once, so after the last dialog the manager comes back
    // to settled.
    if (!isSettled(currentRequest_.get()))
        return;
    state_ = kSettled;
    if (currentRequest_ != nullptr) {
        if (Dialog* dialog = currentRequest_->getDialog())
            dialog->didAppear();
    }
}

void DialogManager::finishRequest(RequestPtr request, bool silent)
{
    Dialog* dialog = request->getDialog();
    // Unlinked before the delegate hears of it, so a dismiss called from the callback no longer
    // reaches this manager.
    if (dialog != nullptr)
        dialog->setManager(nullptr);
    if (!silent) {
        if (DialogDelegate* delegate = request->dialogDelegate.get())
            delegate->dialogDidClose(dialog, request->tag);
    }
    // A dialog destroyed by now, even inside the callback, is off its parent.
    if (request->isDialogGone())
        return;
    // Runs for a silent close as well: silence spares the dialog delegate, but the dialog must
    // still come off its parent.
    if (DialogLayoutDelegate* layout = request->layoutDelegate.get())
        layout->hideDialog(request->getDialog(), request->tag);
}

void DialogManager::takeDownNow(RequestPtr request, bool silent)
{
    if (Dialog* dialog = request->getDialog()) {
        if (request->disappearing)
            dialog->didDisappear();
        else
            dialog->hideImmediately();
    }
    finishRequest(std::move(request), silent);
}

void DialogManager::onDialogDismissed(Dialog* dialog)
{
    DialogRequest* current = currentRequest_.get();
    if (current == nullptr)
        return;
    // A late call from a dialog that is already in the previous slot matches nothing and changes
    // nothing.
    bool matches = dialog != nullptr ? current->getDialog() == dialog : !current->hasDialog;
    if (!matches)
        return;
    const uint64_t mark = ++changes_;
    // One still being taken down goes at once, so that none is lost.
    if (previousRequest_ != nullptr) {
        // Example: A is fading out while B appears in the current slot, and B is dismissed. A is
        // finished here without waiting, because B needs the previous slot.
        takeDownNow(std::move(previousRequest_), false);
        if (changes_ != mark)
            return;
    }
    ++changes_;
    previousRequest_ = std::move(currentRequest_);
    currentRequest_ = popNext();
    state_ = kHiding;
}

void DialogManager::closeAll(bool silent)
{
    ++changes_;
    // Everything is moved to locals and the state reset before the first callback, so callbacks
    // see an empty manager. The callbacks run outside the lock, since an enqueue from one of them
    // would otherwise block on the mutex; a request added that way stays queued for a later
    // update.
    RequestPtr previous = std::move(previousRequest_);
    RequestPtr current = std::move(currentRequest_);
    std::vector<RequestPtr> queued;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        for (std::deque<RequestPtr>* queue : {&priorityQueue_, &normalQueue_}) {
            for (RequestPtr& request : *queue)
                queued.push_back(std::move(request));
            queue->clear();
        }
    }
    state_ = kSettled;
    // The one playing its dismiss animation first, so it is reported too.
    if (previous != nullptr)
        takeDownNow(std::move(previous), silent);
    if (current != nullptr)
        takeDownNow(std::move(current), silent);
    for (RequestPtr& request : queued)
        takeDownNow(std::move(request), silent);
}

Dialog* DialogManager::currentDialog() const
{
    return currentRequest_ != nullptr ? currentRequest_->getDialog() : nullptr;
}

bool DialogManager::isEmpty() const
{
    if (currentRequest_ != nullptr || previousRequest_ != nullptr)
        return false;
    std::lock_guard<std::mutex> guard(mutex_);
    return normalQueue_.empty() && priorityQueue_.empty();
}

size_t DialogManager::getQueuedCount() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return normalQueue_.size() + priorityQueue_.size();
}
