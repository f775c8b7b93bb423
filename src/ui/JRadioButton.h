#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/JCheckButton.h"

#include <string>

// A check button of a named group within a named layout (layout tag
// "RadioButton"). Once confirmed on it announces "event_radio_button_change"
// and the other members of its layout and group switch themselves off. A
// radio that is on takes no touch. It listens for the event from its
// construction to its destruction. Main thread only.
class JRadioButton : public JCheckButton, public EventListener {
public:
    static const std::string kChangeEvent;

    JRadioButton();
    explicit JRadioButton(const std::string& name);
    ~JRadioButton() override;

    // "layout" (absent or "current": the name of the screen current at load)
    // and "group", then everything of a check button.
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    bool touchDown(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    // Tells the radio listener; the check listener is not told.
    void notifyChanged() override;
    // Accepting also announces the change to the group.
    void setChecked(bool accept) override;
    bool onEvent(const Event& event) override;

    // The listener that confirms taps; without one a tapped radio stays
    // pending until code settles it.
    void setRadioDelegate(JCheckButtonDelegate* delegate) { radioListener_.reset(delegate); }
    void setLayoutName(const std::string& name) { layoutName_ = name; }
    const std::string& getLayoutName() const { return layoutName_; }
    void setGroupName(const std::string& name) { groupName_ = name; }
    const std::string& getGroupName() const { return groupName_; }

private:
    std::string layoutName_;
    std::string groupName_;
    WeakRef<JCheckButtonDelegate> radioListener_;
};
