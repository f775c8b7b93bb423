#pragma once

#include "animation/Easing.h"
#include "animation/EffectorChain.h"
#include "animation/EffectorDelegate.h"
#include "ui/Widget.h"

#include <string>

class DialogManager;
class EffectorWidget;

// Sent by a dialog when it begins to appear and once it has disappeared, with
// the dialog as sender and no data.
inline const std::string kEventDialogShow = "e_dialog_show";
inline const std::string kEventDialogHide = "e_dialog_hide";

// The base of every modal panel: a widget tree from XML that a DialogManager
// shows over a screen, one at a time. It plays an appear animation chosen by
// its "animate" attribute and the same one backwards when dismissed, may play
// a sound on either, switches the music to its "play_list" while shown, and
// sends "e_dialog_show" and "e_dialog_hide". While an animation runs it takes
// new touches without passing them on.
//
// Each showing may be dismissed once: a second dismiss before the next
// willAppear does nothing.
class Dialog : public Widget, public EffectorDelegate {
public:
    Dialog();
    explicit Dialog(const std::string& name);
    ~Dialog() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    bool touchDown(const ofPoint& point) override;
    void describe(std::string& out) const override;

    // Starts the dismiss animation (when there is one) and tells the manager.
    virtual void dismiss();
    // willDisappear and didDisappear at once, without animation.
    virtual void hideImmediately();
    // What the back key means, recorded before the dialog is dismissed.
    virtual void backHook() {}
    // The back key: backHook, then dismiss.
    virtual void onBack();
    // Back to the frame read from XML, unless dismissing.
    virtual void resetFrame();

    // The appear animation ends with the dialog exactly at its XML frame.
    void effectorFinished(Effector* effector) override;

    void setManager(DialogManager* manager) { manager_ = manager; }
    DialogManager* getManager() const { return manager_; }
    void setDialogId(const std::string& id) { dialogId_ = id; }
    const std::string& getDialogId() const { return dialogId_; }
    bool isDismissing() const { return dismissing_; }
    // Whether this showing was dismissed already.
    bool isDismissed() const { return dismissed_; }
    void disableAnimation() { animationDisabled_ = true; }
    // An appear or dismiss animation is running.
    bool isAnimating() const;
    // The widget effector registered under the name; null for an unknown
    // name or another class.
    static EffectorWidget* createEffector(const std::string& name);
    const std::string& getAnimateName() const { return animateName_; }
    const std::string& getPlayList() const { return playList_; }
    ofRectangle getSavedFrame() const { return savedFrame_; }

private:
    void playPropertySound(const std::string& key);
    // Adds the animation effector with its easing and duration, unless
    // animations are off; whether one was asked for.
    bool startAnimation(EasingFunction easing, double milliseconds, bool reversed);

    DialogManager* manager_ = nullptr;
    std::string dialogId_;
    std::string animateName_;
    EffectorChain animation_;
    bool dismissing_ = false;
    // Set by the first dismiss of a showing, cleared by willAppear.
    bool dismissed_ = false;
    ofRectangle savedFrame_;
    // The alpha and scale after loading: an animation that ended reversed or
    // was cut short must not leave the next showing faded or shrunk.
    float savedAlpha_ = 1.0f;
    ofPoint savedScale_{1.0f, 1.0f, 0.0f};
    bool animationDisabled_ = false;
    std::string playList_;
    std::string previousPlayList_;
};
