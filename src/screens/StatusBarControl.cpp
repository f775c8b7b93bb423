/*
 * Routes pane requests from an event and from a command into changePane, which decides whether the
 * pane controller is told anything. loadFromXml reads the two names, willAppear registers under
 * them and didDisappear withdraws both. repeatCount_ links the requests, since a repeat or an
 * early "back" changes only this count.
 */
#include "screens/StatusBarControl.h"

#include "core/CommandDispatcher.h"
#include "core/Event.h"
#include "core/XmlUtils.h"
#include "ui/PaneControllerWidget.h"

StatusBarControl::~StatusBarControl()
{
    // Covers destruction while still shown, when didDisappear has not yet given the handler name
    // back.
    leaveHandlerName();
}

// The name itself is kept, so the next willAppear can register under it again.
void StatusBarControl::leaveHandlerName()
{
    if (!handlerName_.empty())
        CommandDispatcher::instance().unregisterHandler(handlerName_, this);
}

void StatusBarControl::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    eventName_ = xmlAttrString(element, "events", std::string());
    handlerName_ = xmlAttrString(element, "handler", std::string());
}

void StatusBarControl::willAppear()
{
    Widget::willAppear();
    controller_.reset(findChildAs<PaneControllerWidget>("controller", true));
    if (!eventName_.empty())
        subscribe(eventName_);
    if (!handlerName_.empty())
        CommandDispatcher::instance().registerHandler(handlerName_, this);
}

void StatusBarControl::didDisappear()
{
    leaveHandlerName();
    unsubscribeAll();
    Widget::didDisappear();
}

bool StatusBarControl::onEvent(const Event& event)
{
    if (event.name != eventName_)
        return false;
    const std::vector<std::string>* list = event.data.list();
    if (list != nullptr && !list->empty())
        changePane(list->front(), list->size() > 1 ? (*list)[1] : std::string());
    return false;
}

bool StatusBarControl::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd != "change" || params.empty())
        return false;
    // The command counts as handled even when changePane ignores it, for example without a
    // controller.
    changePane(params[0], params.size() > 1 ? params[1] : std::string());
    return true;
}

// Without "toggle", the requests A, A, back, back go: count 1 and A is shown; count 2, nothing
// else; count 1 with A still open; count 0 and the controller gets "back". With "toggle" the
// second A becomes "back" and, as the count is 1, closes at once.
void StatusBarControl::changePane(const std::string& requested, const std::string& param)
{
    PaneControllerWidget* controller = controller_.get();
    if (requested.empty() || controller == nullptr)
        return;
    std::string name = requested;
    const std::string current = controller->getCurrentPane();
    if (name == current) {
        Widget* pane = controller->getPane(name);
        if (pane != nullptr && pane->getBool("toggle", false))
            name = "back";
    }
    if (name != "back") {
        if (name == current) {
            ++repeatCount_;
            return;
        }
        repeatCount_ = 1;
    } else {
        if (repeatCount_ >= 2) {
            --repeatCount_;
            return;
        }
        repeatCount_ = 0;
    }
    controller->showPane(name, param);
}

void StatusBarControl::describe(std::string& out) const
{
    Widget::describe(out);
    PaneControllerWidget* controller = controller_.get();
    out += " pane=" + (controller != nullptr ? controller->getCurrentPane() : std::string());
    out += " repeat=" + std::to_string(repeatCount_);
}
