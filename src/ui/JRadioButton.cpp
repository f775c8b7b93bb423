/*
 * Keeps at most one radio on per layout and group by broadcasting an event instead of holding a
 * list of members. setChecked(true) sends the radio's layout, group and state to the subscribed
 * radios, and onEvent switches off those whose two names match. Both names must therefore be set
 * before a radio is confirmed.
 */
#include "ui/JRadioButton.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/XmlUtils.h"
#include "ui/Layout.h"
#include "ui/WidgetServices.h"

#include <tinyxml.h>

const std::string JRadioButton::kChangeEvent = "event_radio_button_change";

JRadioButton::JRadioButton()
{
    subscribe(kChangeEvent);
}

JRadioButton::JRadioButton(const std::string& name) : JCheckButton(name)
{
    subscribe(kChangeEvent);
}

JRadioButton::~JRadioButton()
{
    endLiveness();
    unsubscribeAll();
}

void JRadioButton::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    if (element != nullptr) {
        const char* layout = element->Attribute("layout");
        // The null test comes first because a std::string must not be built from a null pointer.
        // The current screen's name is copied once, so a later screen switch does not move the
        // radio to another layout.
        if (layout == nullptr || std::string(layout) == "current") {
            WidgetServices* services = WidgetServices::instance();
            auto* screen = dynamic_cast<Layout*>(services != nullptr ? services->getCurrentScreen() : nullptr);
            layoutName_ = screen != nullptr ? screen->getLayoutName() : std::string();
        } else {
            layoutName_ = layout;
        }
        if (const char* group = element->Attribute("group"))
            groupName_ = group;
    }
    JCheckButton::loadFromXml(xmlPath, element);
}

bool JRadioButton::touchDown(const ofPoint& point)
{
    // A radio that is on cannot be tapped off: the touch goes to what lies below.
    if (getCheckState() == kOn)
        return false;
    return JCheckButton::touchDown(point);
}

void JRadioButton::touchUp(const ofPoint& point)
{
    // Tested again here because the radio may have been confirmed on between touch-down and
    // touch-up.
    if (getCheckState() == kOn)
        return;
    JCheckButton::touchUp(point);
}

void JRadioButton::notifyChanged()
{
    if (JCheckButtonDelegate* listener = radioListener_.get())
        listener->checkButtonChanged(this, makeConfirmation());
}

void JRadioButton::setChecked(bool accept)
{
    JCheckButton::setChecked(accept);
    if (!accept)
        return;
    Json data("{}");
    data.add("layout", JSON_STRING).setString(layoutName_);
    data.add("group", JSON_STRING).setString(groupName_);
    // The state travels along because receivers yield only to kOn; an accepted change that leaves
    // this radio off clears nobody.
    data.add("state", JSON_INT).setInt(getCheckState());
    data.add("name", JSON_STRING).setString(getName());
    sendNamedEvent(kChangeEvent, EventValue(this), EventValue(&data));
}

bool JRadioButton::onEvent(const Event& event)
{
    // The sender hears its own event too and would switch itself off without this test.
    if (event.name != kChangeEvent || event.sender.object<JRadioButton>() == this)
        return false;
    Json* data = event.data.json();
    if (data == nullptr)
        return false;
    if (data->get("layout").asString() == layoutName_ && data->get("state").asIntOr(0) == kOn &&
        data->get("group").asString() == groupName_)
        setOff();
    return false;
}
