#pragma once

#include "core/WeakRef.h"
#include "types/ofPoint.h"
#include "ui/DialogDelegate.h"
#include "ui/Widget.h"

#include <string>

// A slide-to-reset control (layout tag "DragResetWidget"): the player drags
// the knob sideways onto the target; dropped close enough, a box asks
// "MESSAGEBOX_RESET_CONFIRM" and a yes resets the package named by "reset" and
// starts it again. Otherwise the knob glides back. The "alpha" widget fades
// in as the knob nears it. Main thread only.
class DragResetWidget : public Widget, public DialogDelegate {
public:
    enum DragState { kIdle = 0, kDragging = 1, kReturning = 2, kConfirming = 3 };

    static const std::string kConfirmText;
    static const std::string kYesCaption;
    static const std::string kNoCaption;

    DragResetWidget();
    explicit DragResetWidget(const std::string& name);
    ~DragResetWidget() override;

    // "drag", "target", "alpha" (direct children), "reset", "threshold".
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    // Remembers the knob's start; a threshold of 1 or less becomes 30 % of
    // the target's width.
    void willAppear() override;
    void update(JTime elapsed) override;
    bool touchDown(const ofPoint& point) override;
    void touchMoved(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    void describe(std::string& out) const override;

    int getDragState() const { return dragState_; }
    float getThreshold() const { return threshold_; }
    const ofPoint& getDragStart() const { return dragStart_; }
    Widget* getDragWidget() const { return dragWidget_.get(); }
    Widget* getTargetWidget() const { return targetWidget_.get(); }
    Widget* getAlphaWidget() const { return alphaWidget_.get(); }
    const std::string& getResetPackage() const { return resetPackage_; }
    static const char* dragStateName(int state);

private:
    // Resets the package, makes it current and asks the application to play it.
    void resetAndPlay();

    ofPoint dragStart_;
    ofPoint dragOffset_;
    WeakRef<Widget> dragWidget_;
    WeakRef<Widget> targetWidget_;
    WeakRef<Widget> alphaWidget_;
    int dragState_ = kIdle;
    std::string resetPackage_;
    float threshold_ = 0.0f;
};
