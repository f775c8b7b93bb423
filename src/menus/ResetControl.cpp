/*
 * Keeps a shown/hidden flag and sends an event when it changes. Appearance registers the command
 * handler, zeroes the effect count, restores the startup mode and passes it to the "reset" widgets
 * found in the tree. Later commands reach show, hide or toggle through handleCommand; these flip
 * the flag and announce it without touching the widgets. Effect start and finish words feed a
 * counter that blocks changes while it is above 0.
 */
#include "menus/ResetControl.h"

#include "core/CommandDispatcher.h"
#include "core/EventDispatcher.h"
#include "core/XmlUtils.h"

#include <fmt/format.h>
#include <tinyxml.h>

namespace reset_control_detail {

const std::vector<std::string>& playList()
{
    static const std::vector<std::string> list{"play"};
    return list;
}

} // namespace reset_control_detail

ResetControl::ResetControl() = default;

ResetControl::ResetControl(const std::string& name) : Widget(name) {}

ResetControl::~ResetControl()
{
    endLiveness();
    if (!handlerName_.empty())
        CommandDispatcher::instance().unregisterHandler(handlerName_, this);
    unsubscribeAll();
}

void ResetControl::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    handlerName_ = xmlAttrString(element, "handler", std::string());
    containerName_ = xmlAttrString(element, "container", std::string());
    showEvent_ = xmlAttrString(element, "show", std::string());
    hideEvent_ = xmlAttrString(element, "hide", std::string());
    showStartup_ = xmlAttrBool(element, "showStartup", false);
}

void ResetControl::willAppear()
{
    Widget::willAppear();
    if (!handlerName_.empty())
        CommandDispatcher::instance().registerHandler(handlerName_, this);
    effectCount_ = 0;
    // Set before collectResetTargets, which hands shown_ to the widgets; in the other order they
    // would get the mode left from the previous appearance.
    shown_ = showStartup_;
    collectResetTargets();
}

void ResetControl::willDisappear()
{
    if (!handlerName_.empty())
        CommandDispatcher::instance().unregisterHandler(handlerName_, this);
    unsubscribeAll();
    Widget::willDisappear();
}

void ResetControl::collectResetTargets()
{
    // Without a "container" name the search covers the whole tree; a name that is not found ends
    // it with no widget changed.
    Widget* container = getRoot();
    if (!containerName_.empty())
        container = container->findChild(containerName_, true);
    if (container == nullptr)
        return;
    // A target's visibility change runs no code, but the list is walked by index.
    const Widget::ChildList& children = container->getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] == nullptr)
            continue;
        // Takes at most one "reset" widget per direct child of the container.
        if (Widget* target = children[i]->findChild("reset", true))
            addResetTarget(target);
    }
}

void ResetControl::addResetTarget(Widget* widget)
{
    widget->setVisible(shown_);
}

bool ResetControl::handleCommand(const std::string& cmd, const std::vector<std::string>& /*params*/)
{
    if (cmd == "toggle") {
        toggle();
        return true;
    }
    if (cmd == "show") {
        show();
        return true;
    }
    if (cmd == "hide") {
        hide();
        return true;
    }
    if (cmd == "eff_start") {
        ++effectCount_;
    } else if (cmd == "eff_finished") {
        // A finish without a counted start, such as one begun before the count was zeroed at
        // appearance, is dropped. At -1 the next start would only reach 0 and leave changes open
        // during that run.
        if (effectCount_ > 0)
            --effectCount_;
    }
    return false;
}

bool ResetControl::onEvent(const Event& event)
{
    (void)event;
    return false;
}

void ResetControl::show()
{
    // A request made while an effect runs is dropped, not queued, and asking for the current mode
    // sends no second event.
    if (effectCount_ > 0 || shown_)
        return;
    shown_ = true;
    announce(showEvent_);
}

void ResetControl::hide()
{
    if (effectCount_ > 0 || !shown_)
        return;
    shown_ = false;
    announce(hideEvent_);
}

void ResetControl::toggle()
{
    if (shown_)
        hide();
    else
        show();
}

void ResetControl::announce(const std::string& event)
{
    sendNamedEvent(event, EventValue(this), EventValue(reset_control_detail::playList()));
}

void ResetControl::describe(std::string& out) const
{
    out += fmt::format(" shown={} effects={}", shown_ ? 1 : 0, effectCount_);
}
