#include "modes/ElementSlot.h"

#include "core/EventDispatcher.h"
#include "ui/JButton.h"

ElementSlot::ElementSlot() = default;

ElementSlot::~ElementSlot()
{
    endLiveness();
}

void ElementSlot::showChild(const char* name, bool visible)
{
    if (Widget* child = findChild(name, true))
        child->setVisible(visible);
}

void ElementSlot::setElement(Widget* widget)
{
    if (widget != nullptr && widget == element_.get())
        return;
    if (Widget* old = element_.get()) {
        element_.reset();
        if (old->getParent() != nullptr)
            old->getParent()->removeChild(old);
        else
            delete old;
    }
    showChild("frame", widget == nullptr);
    Widget* container = findChild("element", true);
    if (widget != nullptr) {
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
    sendNamedEvent("event_element_slot", EventValue(static_cast<Widget*>(this)), !isEmpty() ? "add" : "remove");
}

void ElementSlot::willAppear()
{
    Widget::willAppear();
    setElement(nullptr);
    for (const char* name : {"clear", "click"}) {
        if (auto* button = findChildAs<JButton>(name, true))
            button->setDelegate(this);
    }
}

void ElementSlot::buttonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    if (button->getName() == "clear")
        setElement(nullptr);
    else if (button->getName() == "click")
        sendNamedEvent("event_element_slot", EventValue(static_cast<Widget*>(this)), "click");
}

void ElementSlot::describe(std::string& out) const
{
    out += !isEmpty() ? " empty=0" : " empty=1";
}
