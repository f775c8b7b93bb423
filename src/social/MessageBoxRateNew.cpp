/*
 * Collects a star rating and turns the answer into a store command, a feedback box or the support
 * page. Clicks arrive in onButtonClicked(), which goes by button name and redraws the stars at the
 * end. Feedback boxes sit in a vector whose last entry is the current one; opening another retires
 * it, and the dialog callbacks and the timer then take it from closed to releaseDue to erased. The
 * timer is scheduled for retired boxes and cancelled once none is left.
 */
#include "social/MessageBoxRateNew.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/SchedulerTime.h"
#include "online/Networking.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"
#include "ui/Widget.h"

#include <algorithm>

namespace {

const char* const kBlinkHandler = "blink";
const char* const kComplainButton = "complain";

void rateBoxShow(Widget* widget, bool visible)
{
    if (widget != nullptr)
        widget->setVisible(visible);
}

void turnSuggestionsOff()
{
    if (Config* config = ScreenServices::config())
        config->setBool(cfgkey::config_should_suggest_rate_and_review, false);
}

} // namespace

MessageBoxRateNew::MessageBoxRateNew(const std::string& layoutFile)
    : JMessageBox(layoutFile.empty() ? kDefaultLayoutFile : layoutFile)
{
}

MessageBoxRateNew::~MessageBoxRateNew()
{
    endLiveness();
    // The scheduler knows this object as a listener, so it must let go before the object is
    // destroyed.
    if (scheduler_ != nullptr)
        scheduler_->cancel(this);
    // A feedback box still up goes down with the box that answers for it: the
    // dialog queue counts a destroyed dialog as dismissed and takes it off.
    feedback_.clear();
}

// ------------------------------------------------------------------ the stars

void MessageBoxRateNew::willAppear()
{
    rating_ = 0;
    JMessageBox::willAppear();
    updateStars();
    setButtonDelegate(this, true);
}

void MessageBoxRateNew::updateStars()
{
    // With rating_ at 3, stars 1 to 3 show "star_full" and stars 4 and 5 "star_empty"; at 0 all
    // five are empty. A layout that lacks a star is tolerated.
    for (int32_t i = 1; i <= 5; ++i) {
        Widget* star = findChild("star" + std::to_string(i), true);
        if (star == nullptr)
            continue;
        rateBoxShow(star->findChild("star_full", true), rating_ >= i);
        rateBoxShow(star->findChild("star_empty", true), rating_ < i);
    }
    rateBoxShow(findChild("gray", true), rating_ == 0);
    rateBoxShow(findChild("red", true), rating_ > 0);
}

void MessageBoxRateNew::onButtonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    const std::string& name = button->getName();
    // Only the exact names "star1" to "star5" pass: "star4" gives '4' - '0' = 4, while "star6"
    // fails the range and "star10" the length.
    if (name.size() == 5 && name.compare(0, 4, "star") == 0 && name[4] >= '1' && name[4] <= '5') {
        rating_ = name[4] - '0';
    } else if (name == "rate" || name == "like") {
        // Without a star the click only plays the "blink" handler and the box stays up, so the
        // player can still choose.
        if (rating_ == 0) {
            CommandDispatcher::instance().dispatch(Command("play", {std::string()}, kBlinkHandler));
        } else if (rating_ <= 3) {
            showFeedbackBox();
            dismiss();
        } else {
            CommandDispatcher::instance().dispatch(Command("rate_game", {std::string()}, std::string()));
            dismiss();
        }
    } else if (name == "dislike") {
        showFeedbackBox();
        dismiss();
        turnSuggestionsOff();
    } else if (name == "close") {
        backHook();
        dismiss();
        turnSuggestionsOff();
    } else if (name == kComplainButton) {
        openSupportPage();
        // Its close must not open the page a second time.
        if (Feedback* entry = currentFeedback()) {
            // Set before dismiss(), because dialogDidClose() reads it when the close is reported.
            entry->complained = true;
            entry->box->dismiss();
        }
    }
    updateStars();
}

// ------------------------------------------------------------------ the feedback box

JMessageBox* MessageBoxRateNew::getFeedbackBox() const
{
    return feedback_.empty() ? nullptr : feedback_.back().box.get();
}

bool MessageBoxRateNew::hasOpenFeedback() const
{
    return std::any_of(feedback_.begin(), feedback_.end(), [](const Feedback& entry) { return !entry.closed; });
}

MessageBoxRateNew::Feedback* MessageBoxRateNew::currentFeedback()
{
    // The last entry is retired only for the moment inside showFeedbackBox() before its successor
    // is pushed. At other times null means that no feedback box was ever opened.
    if (feedback_.empty() || feedback_.back().retired)
        return nullptr;
    return &feedback_.back();
}

MessageBoxRateNew::Feedback* MessageBoxRateNew::feedbackOf(const Dialog* dialog)
{
    if (dialog == nullptr)
        return nullptr;
    for (Feedback& entry : feedback_) {
        // Matched by address, so reports about other dialogs, the rate box itself included, find
        // no entry and are ignored by the callbacks.
        if (entry.box.get() == dialog)
            return &entry;
    }
    return nullptr;
}

void MessageBoxRateNew::showFeedbackBox()
{
    if (Feedback* previous = currentFeedback()) {
        // Must precede dismiss(): if the close is reported during that call, dialogDidClose() has
        // to see a replaced box and not open the support page for it.
        previous->retired = true;
        if (previous->shown && !previous->closed) {
            // Taken down now, deleted once the queue has let go of it.
            previous->box->dismiss();
        } else {
            // Closed already, or still waiting in the queue: the queue counts a
            // waiting dialog that is destroyed as dismissed.
            previous->closed = true;
        }
        scheduleRelease();
    }
    Feedback entry;
    entry.box = std::make_unique<JMessageBox>(kFeedbackLayoutFile);
    // The box keeps its address when the entry moves into the vector or the vector grows, so this
    // pointer stays good. Pointers to Feedback entries do not survive a push_back or an erase and
    // must not be kept.
    JMessageBox* box = entry.box.get();
    feedback_.push_back(std::move(entry));
    ScreenServices* services = ScreenServices::instance();
    if (services == nullptr || services->fillMessageBox(box, this, 0, std::string(), std::string(), std::string()) ==
                                   nullptr) {
        // Never queued: nothing will report its close.
        feedback_.back().closed = true;
    }
}

void MessageBoxRateNew::dialogWillShow(Dialog* dialog, uint64_t)
{
    Feedback* entry = feedbackOf(dialog);
    if (entry == nullptr)
        return;
    // Lets showFeedbackBox() tell a box on screen, which it dismisses, from one still waiting,
    // which it marks closed itself.
    entry->shown = true;
    if (auto* complain = dynamic_cast<JButton*>(dialog->findChild(kComplainButton, true)))
        complain->setDelegate(this);
}

void MessageBoxRateNew::dialogDidClose(Dialog* dialog, uint64_t)
{
    Feedback* entry = feedbackOf(dialog);
    // A second report for the same box stops here, so the support page cannot open twice through
    // it.
    if (entry == nullptr || entry->closed)
        return;
    entry->closed = true;
    // Leaving by any result but closed counts as wanting support, unless "complain" already opened
    // the page or a newer feedback box replaced this one.
    if (entry->box->getResult() != kResultClosed && !entry->complained && !entry->retired)
        openSupportPage();
    if (entry->retired)
        scheduleRelease();
}

void MessageBoxRateNew::scheduleRelease()
{
    // Looked up on first need and kept, so that onTimer() and the destructor cancel on the
    // scheduler that was used here. Without one, retired boxes stay until the rate box is
    // destroyed.
    if (scheduler_ == nullptr) {
        ScreenServices* services = ScreenServices::instance();
        scheduler_ = services != nullptr ? services->getScheduler() : nullptr;
    }
    if (scheduler_ != nullptr)
        scheduler_->schedule(this, -1, 0.0f);
}

void MessageBoxRateNew::onTimer(const JTime&)
{
    // Two steps: marked at the tick that finds them closed, deleted at the next.
    std::erase_if(feedback_, [](const Feedback& entry) { return entry.retired && entry.releaseDue; });
    // Marking has to follow the erase above, or a box would go in the tick that finds it closed. A
    // box closed before tick 1 is marked in tick 1 and erased in tick 2, where the timer is
    // cancelled if no other retired entry remains. A retired box not yet closed keeps the timer
    // running.
    bool waiting = false;
    for (Feedback& entry : feedback_) {
        if (!entry.retired)
            continue;
        if (entry.closed)
            entry.releaseDue = true;
        waiting = true;
    }
    if (!waiting && scheduler_ != nullptr)
        scheduler_->cancel(this);
}

// ------------------------------------------------------------------ the support page

std::string MessageBoxRateNew::supportAddress()
{
    Config* config = ScreenServices::config();
    const std::string base = config != nullptr ? config->getString(cfgkey::support_url) : std::string();
    return base + "?" + Networking::commonQuery();
}

void MessageBoxRateNew::openSupportPage()
{
    if (Device* device = Device::instance())
        device->openLink(supportAddress());
}
