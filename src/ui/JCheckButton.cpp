/*
 * Runs a toggle whose tap only proposes a change. On release touchUp moves a settled state to a
 * pending one, the click that follows reaches notifyDelegate, and the listener's confirmation ends
 * in setChecked, which settles the state. State changes go through settle, so the faces are
 * refreshed together with checkState_.
 */
#include "ui/JCheckButton.h"

#include "core/XmlUtils.h"

#include <tinyxml.h>

JCheckButton::JCheckButton() = default;

JCheckButton::JCheckButton(const std::string& name) : JButton(name) {}

JCheckButton::~JCheckButton()
{
    endLiveness();
}

void JCheckButton::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    JButton::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    // Only these two spellings make it read-only; the default stays otherwise.
    if (const char* readOnly = element->Attribute("read_only")) {
        std::string value = readOnly;
        if (value == "true" || value == "1")
            readOnly_ = true;
    }
}

void JCheckButton::willAppear()
{
    // The links must be filled before updateFaces, which does nothing while either face is
    // missing. A state set before this point is only stored, and becomes visible here.
    onWidget_.reset(findChild("on", false));
    offWidget_.reset(findChild("off", false));
    updateFaces();
    JButton::willAppear();
}

bool JCheckButton::touchDown(const ofPoint& point)
{
    if (readOnly_ || isPending())
        return false;
    return JButton::touchDown(point);
}

void JCheckButton::touchUp(const ofPoint& point)
{
    if (readOnly_)
        return;
    if (isPressed()) {
        if (isPending())
            return;
        ofPoint local;
        // Set before the base class handles the release, because its click reports a change only
        // if the state is already pending. A release outside, or on a disabled button, leaves the
        // state alone.
        if (hitTest(point, local) && isEnabled())
            settle(checkState_ == kOn ? kTurningOff : checkState_ == kOff ? kTurningOn : checkState_);
    }
    // The click that follows tells the listener about the new pending state.
    JButton::touchUp(point);
}

void JCheckButton::notifyDelegate()
{
    if (isPending())
        notifyChanged();
}

void JCheckButton::describe(std::string& out) const
{
    JButton::describe(out);
    out += " check=";
    out += checkStateName(checkState_);
}

void JCheckButton::notifyChanged()
{
    if (JCheckButtonDelegate* listener = checkListener_.get())
        listener->checkButtonChanged(this, makeConfirmation());
}

JCheckButtonDelegate::Confirmation JCheckButton::makeConfirmation()
{
    WeakRef<JCheckButton> self(this);
    return [self](bool accept) {
        if (JCheckButton* button = self.get())
            button->setChecked(accept);
    };
}

void JCheckButton::setChecked(bool accept)
{
    // Only in turningOff does accepting mean off: true settles to off, false goes back to on.
    switch (checkState_) {
    case kTurningOff:
        settle(accept ? kOff : kOn);
        break;
    default:
        // turningOn accepts into on; the settled states say whether to be on.
        settle(accept ? kOn : kOff);
        break;
    }
}

void JCheckButton::setOn()
{
    settle(kOn);
}

void JCheckButton::setOff()
{
    settle(kOff);
}

void JCheckButton::updateFaces()
{
    Widget* on = onWidget_.get();
    Widget* off = offWidget_.get();
    if (on == nullptr || off == nullptr)
        return;
    // A pending change keeps the old face until it is answered: turningOff still shows "on", at
    // alpha 0.5.
    on->setVisible(checkState_ == kOn || checkState_ == kTurningOff);
    on->setAlpha(checkState_ == kTurningOff ? 0.5f : 1.0f);
    off->setVisible(checkState_ == kOff || checkState_ == kTurningOn);
    off->setAlpha(checkState_ == kTurningOn ? 0.5f : 1.0f);
}

const char* JCheckButton::checkStateName(int state)
{
    switch (state) {
    case kOn:
        return "on";
    case kTurningOff:
        return "turningOff";
    case kTurningOn:
        return "turningOn";
    default:
        return "off";
    }
}
