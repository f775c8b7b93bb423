#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"

#include <deque>
#include <map>
#include <string>

class Label;
class Widget;

namespace zo_directmatch {

// The direct-match game's six one-time texts. Steps are requested by the
// screen and its actions, queued and shown one after another in the label
// "tutorial" of the screen's layout; the layout moves the tool bar and the
// text panel and answers each request with an event. While busy the screen
// ignores its HUD words, and during auto-hiding steps runs its field slowly.
class Tutorial : public EventListener {
public:
    struct Step {
        bool done = false;
        bool autoHide = true;
        std::string text;
    };
    // Panel and tool-bar states.
    static constexpr int kShown = 0;
    static constexpr int kHidden = 1;
    static constexpr int kMoving = 2;

    Tutorial() = default;
    ~Tutorial() override;
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    bool onEvent(const Event& event) override;

    // Defines the six steps (none done) and looks the label up under `root`.
    void reset(Widget* root);
    void clear();
    void findLabel(Widget* root);
    void requestStep(const std::string& name);
    void completeStep(const std::string& name);
    bool isActive() const;
    std::string currentStep() const;
    bool slowsField() const;

    // Null for a name that is not a step.
    Step* findStep(const std::string& name);
    const std::map<std::string, Step>& steps() const { return steps_; }
    // The step names in their table order.
    static const char* const kStepNames[6];

    int getPanelState() const { return panelState_; }
    int getToolBarState() const { return toolBarState_; }
    size_t queuedCount() const { return queue_.size(); }
    Label* getLabel() const { return label_.get(); }

private:
    void showToolBar();
    void hideToolBar();
    void showNextStep();
    void send(const char* event);
    const Step& stepOrDefault(const std::string& name) const;

    std::map<std::string, Step> steps_;
    std::deque<std::string> queue_;
    std::string current_;
    int panelState_ = kHidden;
    int toolBarState_ = kShown;
    WeakRef<Label> label_;
};

} // namespace zo_directmatch
