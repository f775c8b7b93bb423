#pragma once

#include "core/CommandHandler.h"
#include "core/EventListener.h"
#include "ui/Widget.h"

#include <string>
#include <vector>

class EffectorWidget;

// Holds one action tree in a layout ("AnimController") and plays it. The
// controller's parent is the default target of the tree; paths are looked up
// from the controller. It plays by itself each time it is shown (unless
// "autoPlay" is 0) and takes "play", "stop" and "pause" as commands under its
// "handler" name, from the events listed in "events", or from code. It draws
// nothing of its own and does not update its child widgets. Main thread only.
class AnimationController : public Widget, public CommandHandler, public EventListener {
public:
    static constexpr int kStopped = 0;
    static constexpr int kPlaying = 1;
    static constexpr int kPaused = 2;

    AnimationController();
    explicit AnimationController(const std::string& name);
    ~AnimationController() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void willDisappear() override;
    void didDisappear() override;
    void update(JTime dt) override;
    // "anim=stopped|playing|paused", then "handler=NAME" when it has one.
    void describe(std::string& out) const override;
    // While it plays, where its tree takes the widgets.
    void addMotions(WidgetMotions& motions) const override;

    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    // Always false: later listeners see the event too.
    bool onEvent(const Event& event) override;

    // Resets the tree when forced or stopped; then plays when "start_if" holds.
    void play(bool force);
    void stop(bool reset);
    void pause() { state_ = kPaused; }
    bool isPlaying() const { return state_ == kPlaying; }
    int getState() const { return state_; }
    // Jumps a playing tree to its end; the state follows at the next update.
    void finish();
    void setResetOnDisappear(bool reset) { resetOnDisappear_ = reset; }

    // Takes ownership of the tree (the earlier one is deleted).
    void setRoot(EffectorWidget* root);
    EffectorWidget* getRoot() const { return root_; }
    const std::string& getHandlerName() const { return handlerName_; }
    const std::vector<std::string>& getEventNames() const { return events_; }
    bool isAutoPlay() const { return autoPlay_; }
    bool isEnabled() const { return enabled_; }

private:
    bool carryOut(const std::string& word, bool force);

    std::string handlerName_;
    EffectorWidget* root_ = nullptr;
    bool autoPlay_ = true;
    int state_ = kStopped;
    std::vector<std::string> events_;
    bool enabled_ = true;
    bool resetOnDisappear_ = true;
    std::string startIf_;
};
