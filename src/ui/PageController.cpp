/*
 * Keeps a current page name and makes the children's visibility follow it. willAppear settles the
 * name, applies it and only then subscribes; after that, events reach showPage through onEvent.
 * currentPage_ is left alone on disappearing, which is what brings the last page back.
 */
#include "ui/PageController.h"

#include "core/Event.h"
#include "core/XmlUtils.h"

#include <tinyxml.h>

void PageController::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    startPage_ = xmlAttrString(element, "start", std::string());
    eventName_ = xmlAttrString(element, "event", std::string());
    resetOnAppear_ = xmlAttrInt(element, "reset", 0) != 0;
}

void PageController::willAppear()
{
    Widget::willAppear();
    // Without a start page in the layout the first named child becomes it, and is stored so that
    // later appearances skip this search. With no named child both names stay empty and every
    // child is hidden.
    if (startPage_.empty()) {
        for (const Widget* child : getChildren()) {
            if (child != nullptr && !child->getName().empty()) {
                startPage_ = child->getName();
                break;
            }
        }
        currentPage_ = startPage_;
    }
    // A start page given in the layout is shown when no page is current yet.
    if (resetOnAppear_ || currentPage_.empty())
        currentPage_ = startPage_;
    applyPageVisibility();
    subscribe(eventName_);
}

void PageController::willDisappear()
{
    unsubscribeAll();
    Widget::willDisappear();
}

bool PageController::onEvent(const Event& event)
{
    if (event.name != eventName_)
        return false;
    // Data that is not a list, or an empty list, leaves the page as it is.
    const std::vector<std::string>* list = event.data.list();
    if (list != nullptr && !list->empty())
        showPage(list->front());
    return false;
}

void PageController::showPage(const std::string& name)
{
    // The lookup comes before the change, so an unknown name keeps the shown page instead of
    // hiding all of them.
    if (name.empty() || name == currentPage_ || findChild(name, false) == nullptr)
        return;
    currentPage_ = name;
    applyPageVisibility();
}

void PageController::applyPageVisibility()
{
    ChildPass pass(*this);
    ChildList& children = getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        // Without the test for an empty page name, unnamed children would match it and be shown.
        if (Widget* child = children[i])
            child->setVisible(!currentPage_.empty() && child->getName() == currentPage_);
    }
}

void PageController::describe(std::string& out) const
{
    out += " page=" + (currentPage_.empty() ? std::string("-") : currentPage_);
}
