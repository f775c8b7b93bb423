#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/JButtonDelegate.h"
#include "ui/Widget.h"

#include <string>
#include <vector>

class Json;

// A place that holds at most one element widget, which it owns (layout tag
// "ElementSlot"). Its children switch with the content: "frame" and the
// button "click" show while it is empty, "element" (the container of the
// element widget) and the button "clear" while it holds one. Every change and
// every click of "click" is announced with "event_element_slot" (text data
// "add", "remove" or "click"); "clear" empties it. Each appearance empties
// it. The event named by the XML attribute "event" fills it from its JSON
// ({"element": {"name", "frame", "size": {"slotSize"}}, "text": {"id", "msg"}})
// while it is shown. A drag that starts on its element is announced with
// "event_element_slot_dragged". Main thread only.
class ElementSlot : public Widget, public JButtonDelegate, public EventListener {
public:
    ElementSlot();
    ~ElementSlot() override;

    // The slots that are direct children of `screen`'s child "holder", in order.
    static std::vector<ElementSlot*> collectUnder(Widget* screen, const std::string& holder);

    // "event", after the common attributes.
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;
    // A new element widget from the description; nothing for an empty one.
    void fillFromJson(Json* json);
    void buttonClicked(JButton* button) override;
    // A touch that goes down strictly inside a filled slot arms a drag; moving
    // it more than 4 units away sends "event_element_slot_dragged" with the
    // element widget, once.
    bool touchDown(const ofPoint& point) override;
    void touchMoved(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    // " empty=0|1", then " element=NAME" while it holds one.
    void describe(std::string& out) const override;

    // Replaces the content (null empties the slot); the slot takes the widget.
    // Without an "element" child the widget is deleted: it could be neither
    // shown nor kept. The widget the slot holds already is kept and shown
    // again ("add" is sent all the same).
    void setElement(Widget* widget);
    Widget* getElement() const { return element_.get(); }
    bool isEmpty() const { return element_.get() == nullptr; }
    Widget* getFrame() { return findChild("frame", true); }

private:
    void showChild(const char* name, bool visible);

    static constexpr float kDragDistance = 4.0f;

    std::string eventName_;
    // The last touch-down in the slot's own coordinates.
    ofPoint touchDownPoint_;
    bool dragArmed_ = false;
    // Owned through its container "element".
    WeakRef<Widget> element_;
};
