#pragma once

#include "core/WeakRef.h"
#include "ui/JButton.h"
#include "ui/JCheckButtonDelegate.h"

#include <string>

// The two-face toggle (layout tag "CheckButton"): a tap inside puts it into a
// pending state ("turningOn" or "turningOff"), the listener is told during the
// click and confirms or refuses the change through the confirmation it gets.
// The faces are the direct children named "on" and "off"; the visible one is
// half transparent while a change is pending. Main thread only.
class JCheckButton : public JButton {
public:
    enum CheckState { kOn = 0, kTurningOff = 1, kOff = 2, kTurningOn = 3 };

    JCheckButton();
    explicit JCheckButton(const std::string& name);
    ~JCheckButton() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    // Finds the faces, shows the one of the state, then the button's appearance.
    void willAppear() override;
    // Refused while read-only or pending.
    bool touchDown(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    // During a click: tells the check listener of a pending change (the
    // button's own delegate is not told).
    void notifyDelegate() override;
    void describe(std::string& out) const override;

    // Tells the listener about the pending change.
    virtual void notifyChanged();
    // In a pending state: accept or refuse the change; in a settled state:
    // whether the button is to be on.
    virtual void setChecked(bool accept);

    void setCheckDelegate(JCheckButtonDelegate* delegate) { checkListener_.reset(delegate); }
    int getCheckState() const { return checkState_; }
    bool isPending() const { return checkState_ == kTurningOff || checkState_ == kTurningOn; }
    bool isReadOnly() const { return readOnly_; }
    // Settle the state without telling anyone.
    void setOn();
    void setOff();
    // Shows the face of the state; only when both faces exist.
    void updateFaces();
    // "on", "turningOff", "off" or "turningOn".
    static const char* checkStateName(int state);

protected:
    // The confirmation handed to a listener: it reaches `setChecked` only while
    // the button lives.
    JCheckButtonDelegate::Confirmation makeConfirmation();
    void settle(int state)
    {
        checkState_ = state;
        updateFaces();
    }

private:
    int checkState_ = kOff;
    WeakRef<JCheckButtonDelegate> checkListener_;
    WeakRef<Widget> onWidget_;
    WeakRef<Widget> offWidget_;
    bool readOnly_ = false;
};
