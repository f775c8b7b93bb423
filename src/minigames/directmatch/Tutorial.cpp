/*
 * Queues one-time tutorial texts and shows them one by one, driven by events in both directions.
 * requestStep queues a name and asks for the tool bar to hide; the answering event lets
 * showNextStep fill the label and ask for the panel. When the panel is reported hidden, the next
 * text follows or the tool bar is called back. The two state fields hold the last known phase of
 * the bar and the panel, and kMoving covers the time between a request and its answer.
 */
#include "minigames/directmatch/Tutorial.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "screens/ScreenServices.h"
#include "ui/Label.h"
#include "ui/Widget.h"

namespace zo_directmatch {

namespace {

const char* const kTutorialHidden = "e_bj_tutorial_hidden";
const char* const kTutorialShowed = "e_bj_tutorial_showed";
const char* const kHudShowed = "e_bj_hud_showed";
const char* const kHudHidden = "e_bj_hud_hidden";

struct StepDefinition {
    const char* name;
    bool autoHide;
    const char* key;
};

const StepDefinition kSteps[6] = {
    {"startup", false, "BEJ_TUT_STARTUP"},  {"match", true, "BEJ_TUT_MATCH"},
    {"nomatch", true, "BEJ_TUT_NOMATCH"},   {"new_element", true, "BEJ_TUT_NEW_ELEMENT"},
    {"chain", true, "BEJ_TUT_CHAIN"},       {"rockz", true, "BEJ_TUT_ROCKZ"},
};

} // namespace

// Repeats the names of kSteps in the same order; a step added to one table has to be added to the
// other.
const char* const Tutorial::kStepNames[6] = {"startup", "match", "nomatch", "new_element", "chain", "rockz"};

Tutorial::~Tutorial()
{
    clear();
}

void Tutorial::reset(Widget* root)
{
    clear();
    for (const StepDefinition& step : kSteps)
        steps_[step.name] = Step{false, step.autoHide, ScreenServices::text(step.key)};
    // clear has dropped the earlier subscriptions, so a repeated reset starts again from these
    // four.
    for (const char* event : {kTutorialHidden, kTutorialShowed, kHudShowed, kHudHidden})
        subscribe(event);
    panelState_ = kHidden;
    findLabel(root);
}

void Tutorial::clear()
{
    queue_.clear();
    steps_.clear();
    unsubscribeAll();
}

void Tutorial::findLabel(Widget* root)
{
    label_.reset(root != nullptr ? root->findChildAs<Label>("tutorial", true) : nullptr);
}

Tutorial::Step* Tutorial::findStep(const std::string& name)
{
    auto it = steps_.find(name);
    return it == steps_.end() ? nullptr : &it->second;
}

const Tutorial::Step& Tutorial::stepOrDefault(const std::string& name) const
{
    static const Step none;
    auto it = steps_.find(name);
    return it == steps_.end() ? none : it->second;
}

void Tutorial::send(const char* event)
{
    sendNamedEvent(event, EventValue(static_cast<EventListener*>(this)));
}

void Tutorial::requestStep(const std::string& name)
{
    const Step* step = findStep(name);
    if (step == nullptr || step->done)
        return;
    // A step becomes done only when it is shown, so a name may be queued twice; showNextStep skips
    // the second one. If the bar is already moving or hidden, no further request is sent.
    queue_.push_back(name);
    if (toolBarState_ == kShown)
        hideToolBar();
}

void Tutorial::hideToolBar()
{
    if (toolBarState_ == kHidden)
        return;
    toolBarState_ = kMoving;
    send("e_bj_hide_tool_bar");
}

void Tutorial::showToolBar()
{
    if (toolBarState_ == kShown)
        return;
    toolBarState_ = kMoving;
    send("e_bj_show_tool_bar");
}

void Tutorial::showNextStep()
{
    // A text needs both the bar and the panel out of the way; a call at any other moment does
    // nothing and the queue waits.
    if (toolBarState_ != kHidden || panelState_ != kHidden)
        return;
    Label* label = label_.get();
    while (!queue_.empty() && label != nullptr) {
        current_ = queue_.front();
        queue_.pop_front();
        Step* step = findStep(current_);
        if (step == nullptr || step->done)
            continue;
        // Marked on showing, not on closing, so a request for the same step while its text is
        // still visible is refused.
        step->done = true;
        label->setText(false, step->text);
        panelState_ = kMoving;
        send("e_bj_show_tutorial");
        if (step->autoHide)
            send("e_bj_auto_hide_tutorial");
        return;
    }
    // Reached when the queue held nothing left to show, so the bar can return.
    showToolBar();
}

void Tutorial::completeStep(const std::string& name)
{
    // Only the step now on the panel can be completed; a late or foreign name leaves the panel
    // alone.
    if (!isActive() || panelState_ == kHidden || name.empty() || name != current_)
        return;
    panelState_ = kMoving;
    send("e_bj_hide_tutorial");
}

bool Tutorial::onEvent(const Event& event)
{
    if (event.name == kTutorialHidden) {
        // A repeated report of a hidden panel is ignored, so it cannot start another step.
        if (panelState_ != kHidden) {
            panelState_ = kHidden;
            if (queue_.empty())
                showToolBar();
            else
                showNextStep();
        }
    } else if (event.name == kTutorialShowed) {
        panelState_ = kShown;
    } else if (event.name == kHudShowed) {
        toolBarState_ = kShown;
    } else if (event.name == kHudHidden) {
        if (toolBarState_ != kHidden) {
            toolBarState_ = kHidden;
            showNextStep();
        }
    }
    return false;
}

bool Tutorial::isActive() const
{
    if (!queue_.empty())
        return true;
    // A step without auto-hide keeps the tutorial active while its panel is fully shown, even if
    // the bar is shown too.
    if (!current_.empty() && !stepOrDefault(current_).autoHide && panelState_ == kShown)
        return true;
    return toolBarState_ != kShown;
}

std::string Tutorial::currentStep() const
{
    return isActive() ? current_ : std::string();
}

bool Tutorial::slowsField() const
{
    if (!isActive())
        return false;
    if (stepOrDefault(current_).autoHide)
        return true;
    // The current step does not auto-hide, but a waiting one that does is enough to slow the
    // field.
    for (const std::string& name : queue_) {
        const Step& step = stepOrDefault(name);
        if (!step.done && step.autoHide)
            return true;
    }
    return false;
}

} // namespace zo_directmatch
