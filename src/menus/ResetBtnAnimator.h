#pragma once

#include "animation/EffectorGroup.h"
#include "core/CommandHandler.h"
#include "core/WeakRef.h"
#include "types/ofPoint.h"
#include "ui/Widget.h"

#include <string>
#include <vector>

// Slides a set of named widgets of its screen in and out of view (layout tag
// "ResetBtnAnim"). Each "Victim" child names a widget ("name"), the package
// that must be unlocked for it to move ("name_episode"), its offset when away
// ("offset_x", "offset_y"), the delays before showing and hiding ("delayShow", default 1;
// "delayHide", default the show delay) and the slide's length ("duration",
// default 1). While on screen it is the command handler of its "handler"
// name: "toggle", "show" and "hide" change the state and start the slides; a
// command while a slide runs is answered and ignored. Every appearance takes
// the "showStartup" state without animation. The victims are looked up once,
// from the top of the tree, at the first appearance. Main thread only.
class ResetBtnAnimator : public Widget, public CommandHandler {
public:
    struct Victim {
        ofPoint shownPosition;
        ofPoint hiddenPosition;
        ofPoint offset;
        float duration = 1.0f;
        float delayShow = 1.0f;
        float delayHide = 1.0f;
        std::string name;
        std::string package;
        WeakRef<Widget> widget;
    };

    ResetBtnAnimator();
    ~ResetBtnAnimator() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void willDisappear() override;
    void update(JTime elapsed) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    // " shown=0|1 sliding=0|1".
    void describe(std::string& out) const override;

    bool isShownState() const { return shown_; }
    bool isSliding() const { return !animations_.isEmpty() && !animations_.isFinished(); }
    const std::vector<Victim>& getVictims() const { return victims_; }

private:
    void startSlides();

    std::vector<Victim> victims_;
    std::string handlerName_;
    bool showStartup_ = false;
    bool shown_ = false;
    bool resolved_ = false;
    EffectorGroup animations_;
};
