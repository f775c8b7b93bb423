/*
 * Counts failed reactions and shows an arrow at the hint button when the count reaches the current
 * threshold. onEvent does the counting and step does the showing, so the two share
 * failedReactions_, thresholdIndex_ and threshold_. State 0 waits for failures; state 1 lasts for
 * one step, which saves the game and returns to 0. Failures that arrive in state 1 are not
 * counted.
 */
#include "tutorial/TutorialShowHint.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/JEvent.h"
#include "graphics/ScreenScaler.h"
#include "ui/LayoutManager.h"
#include "ui/Widget.h"
#include "ui/WidgetServices.h"

#include <string>

#include <tinyxml.h>

namespace tutorial_show_hint_detail {

// Landscape screens up to this width-to-height ratio point down at the button.
constexpr float kNarrowRatio = 1.4f;


} // namespace tutorial_show_hint_detail

TutorialShowHint::TutorialShowHint()
{
    subscribe(kEventElementReaction);
    subscribe(kEventElementReactionFailed);
    subscribe(kEventWidgetDidChange);
    subscribe(kEventGroupLayoutChanged);
    subscribe(kEventOpenHintDialog);
}

int TutorialShowHint::thresholdAt(int index) const
{
    return index >= 0 && index < static_cast<int>(thresholds_.size()) ? thresholds_[static_cast<size_t>(index)] : -1;
}

void TutorialShowHint::saveState(TiXmlElement* element)
{
    TutorialCondition::saveState(element);
    element->SetAttribute("index_amount", std::to_string(static_cast<unsigned>(thresholdIndex_)));
}

void TutorialShowHint::loadState(const TiXmlElement* element)
{
    TutorialCondition::loadState(element);
    const unsigned index = parseUnsigned(element != nullptr ? element->Attribute("index_amount") : nullptr);
    // An index outside the list, such as 7 with four thresholds, starts again at the first one.
    thresholdIndex_ = index < thresholds_.size() ? static_cast<int>(index) : 0;
    threshold_ = thresholdAt(thresholdIndex_);
}

void TutorialShowHint::skip()
{
    thresholdIndex_ = thresholds_.empty() ? 0 : static_cast<int>(thresholds_.size()) - 1;
}

bool TutorialShowHint::onEvent(const Event& event)
{
    if (getState() == 0 && event.name == kEventElementReaction)
        failedReactions_ = 0;
    if (event.name == kEventOpenHintDialog)
        hintDialogOpened_ = true;
    if (getState() == 0 && event.name == kEventElementReactionFailed) {
        ++failedReactions_;
        // The index moves on here, but threshold_ keeps its old value until step has compared
        // against it. On the third failure the index goes from 0 to 1 while threshold_ is still 3;
        // step then shows the arrow and sets threshold_ to 5. At the last index it stays, so 20
        // repeats.
        if (failedReactions_ == thresholdAt(thresholdIndex_) && dynamic_cast<const JEvent*>(&event) != nullptr &&
            thresholdIndex_ + 1 < static_cast<int>(thresholds_.size()))
            ++thresholdIndex_;
    }
    return TutorialCondition::onEvent(event);
}

void TutorialShowHint::step()
{
    Widget* screen = currentScreen();
    if (screen == nullptr)
        return;
    // Done before the switch, so an arrow that falls due in this same step is not cleared with the
    // old ones.
    if (hintDialogOpened_) {
        popup_.clear();
        hintDialogOpened_ = false;
    }
    switch (getState()) {
    case 0:
        if (failedReactions_ == threshold_) {
            std::string name = "hints";
            int direction = TutorialPopup::kDown;
            if (isLandscape()) {
                name = "hint";
                const ScreenScaler& scaler = ScreenScaler::instance();
                const float height = static_cast<float>(scaler.getDesignHeight());
                // A design size of 1024 by 768 gives 1.33 and points down; 1920 by 1080 gives 1.78
                // and points left. A height of zero gives ratio 0 and so down.
                const float ratio = height > 0.0f ? static_cast<float>(scaler.getDesignWidth()) / height : 0.0f;
                direction = ratio <= tutorial_show_hint_detail::kNarrowRatio ? TutorialPopup::kDown : TutorialPopup::kLeft;
            }
            Widget* toolbar = screen->findChild("toolbar", true);
            Widget* button = toolbar != nullptr ? toolbar->findChild(name, true) : nullptr;
            if (button != nullptr)
                popup_.showInWidget("tutorial_arrow_hint", "HINT_DLG_USE_HINT", direction, button, ofPoint(0, 0, 0));
            // Reached without a button as well: the threshold then counts as used and the counting
            // starts again.
            setState(1);
            threshold_ = thresholdAt(thresholdIndex_);
            failedReactions_ = 0;
        }
        setSettled(true);
        break;
    case 1:
        saveGame();
        setState(0);
        break;
    default:
        break;
    }
}
