/*
 * Holds one element widget at a time and keeps the slot's named children in step with it. Content
 * arrives through setElement, called from outside, by the "clear" button or from the JSON of an
 * event named in the layout; it replaces the old widget and announces "add" or "remove". A press
 * on a filled slot arms a drag, and enough movement announces it once. The slot does not move the
 * element itself; that is left to whoever receives the event.
 */
#include "modes/ElementSlot.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "screens/BaseElementImage.h"
#include "screens/ElementWidget.h"
#include "ui/JButton.h"
#include "ui/Transform.h"
#include "ui/Label.h"

ElementSlot::ElementSlot() = default;

ElementSlot::~ElementSlot()
{
    endLiveness();
}

// A layout may lack the named child; the call then does nothing.
void ElementSlot::showChild(const char* name, bool visible)
{
    if (Widget* child = findChild(name, true))
        child->setVisible(visible);
}

// Takes over the widget: it goes into the "element" container, or is deleted when the layout has
// none. Callers must therefore not rely on their pointer afterwards. Null empties the slot.
void ElementSlot::setElement(Widget* widget)
{
    // The widget the slot holds already stays: the slot only shows it again.
    bool same = widget != nullptr && widget == element_.get();
    if (Widget* old = same ? nullptr : element_.get()) {
        // Cleared first, so that element_ no longer refers to the old widget while it is being
        // removed.
        element_.reset();
        if (old->getParent() != nullptr)
            old->getParent()->removeChild(old);
        else
            delete old;
    }
    showChild("frame", widget == nullptr);
    Widget* container = findChild("element", true);
    if (same) {
        widget->setPosition(0.0f, 0.0f);
        widget->setVisible(true);
    } else if (widget != nullptr) {
        // The widget may still hang under another parent and has to leave it before it is added
        // here.
        widget->detachFromParent();
        if (container == nullptr) {
            delete widget;
            widget = nullptr;
        } else {
            widget->setOwnedByParent(true);
            widget->setPosition(0.0f, 0.0f);
            widget->setVisible(true);
            container->addChild(widget, 0, true);
            element_.reset(widget);
        }
    }
    if (container != nullptr)
        container->setVisible(!isEmpty());
    showChild("clear", !isEmpty());
    showChild("click", isEmpty());
    // Sent last, so listeners find the children already updated. It is sent even when nothing
    // changed: emptying an empty slot announces "remove" again.
    sendNamedEvent("event_element_slot", EventValue(static_cast<Widget*>(this)), !isEmpty() ? "add" : "remove");
}

void ElementSlot::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    eventName_ = xmlAttrString(element, "event", std::string());
}

void ElementSlot::willAppear()
{
    Widget::willAppear();
    // Each showing starts with an empty slot, which also sends "remove".
    setElement(nullptr);
    for (const char* name : {"clear", "click"}) {
        if (auto* button = findChildAs<JButton>(name, true))
            button->setDelegate(this);
    }
    // Without an "event" attribute the slot listens to nothing and is filled only by direct calls
    // of setElement.
    if (!eventName_.empty())
        subscribe(eventName_);
}

void ElementSlot::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

bool ElementSlot::onEvent(const Event& event)
{
    if (!eventName_.empty() && event.name == eventName_)
        fillFromJson(event.data.json());
    return false;
}

// Missing or empty JSON leaves the slot as it was. JSON without "element" still puts a new
// ElementWidget in, so it replaces the old content.
void ElementSlot::fillFromJson(Json* json)
{
    if (json == nullptr || json->isEmpty())
        return;
    JsonNode element = json->get("element");
    auto* widget = new ElementWidget();
    widget->setElement(element.isNull() ? std::string() : element.get("name").asString());
    applyBorderStyle(widget, ElementWidget::borderStyleByName(element.isNull() ? std::string()
                                                                                 : element.get("frame").asString()));
    JsonNode size = element.isNull() ? JsonNode() : element.get("size");
    JsonNode slotSize = size.isNull() ? JsonNode() : size.get("slotSize");
    // The type is checked before the value, so a "slotSize" given as the number 1 is ignored and
    // the widget keeps its own size.
    if (!slotSize.isNull() && slotSize.type() == JSON_BOOL && slotSize.asBool()) {
        if (Widget* container = findChild("element", true))
            widget->setSize(container->getBounds());
    }
    widget->willAppear();
    // Must follow the last use of the widget here, since setElement deletes it when there is no
    // container.
    setElement(widget);
    JsonNode text = json->get("text");
    if (!text.isNull()) {
        if (auto* label = findChildAs<Label>(text.get("id").asString(), true))
            label->setText(false, text.get("msg").asString());
    }
}

void ElementSlot::buttonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    // Emptying the slot sends its own "remove" event; "click" changes nothing here and only
    // reports the tap.
    if (button->getName() == "clear")
        setElement(nullptr);
    else if (button->getName() == "click")
        sendNamedEvent("event_element_slot", EventValue(static_cast<Widget*>(this)), "click");
}

bool ElementSlot::touchDown(const ofPoint& point)
{
    // Children get the touch first, so the buttons keep working; an empty slot has nothing to drag
    // and stops there.
    bool handled = Widget::touchDown(point);
    if (isEmpty())
        return handled;
    touchDownPoint_ = getLocalMatrix().inverse().applyToPoint(point);
    ofRectangle bounds = getBounds();
    dragArmed_ = touchDownPoint_.x > bounds.x && touchDownPoint_.y > bounds.y &&
                 touchDownPoint_.x < bounds.x + bounds.width && touchDownPoint_.y < bounds.y + bounds.height;
    return handled || dragArmed_;
}

void ElementSlot::touchMoved(const ofPoint& point)
{
    // The drag check below runs even when a child has captured the touch, so a drag can also begin
    // on a button.
    if (getCapturedChild() != nullptr)
        Widget::touchMoved(point);
    if (isEmpty() || !dragArmed_)
        return;
    ofPoint local = getLocalMatrix().inverse().applyToPoint(point);
    float dx = local.x - touchDownPoint_.x;
    float dy = local.y - touchDownPoint_.y;
    // Compares squared lengths, which saves the root. If the limit were 10, a move of (6, 8) would
    // give 100 against 100 and not yet count as a drag.
    if (dx * dx + dy * dy > kDragDistance * kDragDistance) {
        // Disarmed before sending, so one press announces at most one drag.
        dragArmed_ = false;
        sendNamedEvent(kEventElementSlotDragged, EventValue(static_cast<Widget*>(this)), EventValue(element_.get()));
    }
}

void ElementSlot::touchUp(const ofPoint& point)
{
    if (getCapturedChild() != nullptr)
        Widget::touchUp(point);
    else
        dragArmed_ = false;
}

void ElementSlot::describe(std::string& out) const
{
    out += !isEmpty() ? " empty=0" : " empty=1";
    if (Widget* element = element_.get()) {
        // Pictures report their element name; other widgets have only their widget name to give.
        auto* picture = dynamic_cast<BaseElementImage*>(element);
        out += " element=" + quoteField(picture != nullptr ? picture->getElementName() : element->getName());
    }
}

// Looks only at the direct children of the holder and keeps their order; slots nested deeper are
// not found. A null screen or a missing holder gives an empty list.
std::vector<ElementSlot*> ElementSlot::collectUnder(Widget* screen, const std::string& holder)
{
    std::vector<ElementSlot*> slots;
    Widget* parent = screen != nullptr ? screen->findChild(holder, true) : nullptr;
    if (parent == nullptr)
        return slots;
    for (Widget* child : parent->getChildren()) {
        if (auto* slot = dynamic_cast<ElementSlot*>(child))
            slots.push_back(slot);
    }
    return slots;
}
