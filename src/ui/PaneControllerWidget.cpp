/*
 * Keeps the panes in a map by name and lets a ChangeWidgetController run the switches between
 * them. willAppear fills panes_ from the children and detaches those not current. Commands and
 * events meet in showPane, which asks the switcher; the delegate methods then attach the new pane
 * in layoutWillChange and detach the old one in layoutDidChange. didDisappear makes the detached
 * panes children again and empties the map, so the next willAppear can start from the children.
 */
#include "ui/PaneControllerWidget.h"

#include "core/EventNames.h"

#include "core/CommandDispatcher.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/XmlUtils.h"
#include "ui/ChangeWidgetController.h"

#include <tinyxml.h>

namespace {

const char* const kHintPane = "hint1";
const char* const kHintsPane = "hints";
const char* const kBackPane = "back";

} // namespace

PaneControllerWidget::PaneControllerWidget() : paneSwitcher_(std::make_unique<ChangeWidgetController>())
{
    paneSwitcher_->setDelegate(this);
}

PaneControllerWidget::~PaneControllerWidget()
{
    unsubscribeAll();
    if (!handlerName_.empty())
        CommandDispatcher::instance().unregisterHandler(handlerName_, this);
    // The switcher first: a transition under way still refers to the panes.
    paneSwitcher_.reset();
    // A detached pane has no parent to delete it, so that falls to this loop. A pane with a parent
    // is left to that parent, and one destroyed elsewhere reads as null through its weak link.
    for (auto& entry : panes_) {
        Widget* pane = entry.second.get();
        if (pane != nullptr && pane->getParent() == nullptr && pane->isOwnedByParent())
            delete pane;
    }
    panes_.clear();
}

void PaneControllerWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    // Cleared so that the next willAppear picks the default from the children present then.
    defaultPane_.clear();
    if (element == nullptr)
        return;
    eventName_ = xmlAttrString(element, "events", std::string());
    handlerName_ = xmlAttrString(element, "handler", std::string());
}

Widget* PaneControllerWidget::mappedPane(const std::string& name) const
{
    // Null both for an unknown name and for a pane destroyed since it was mapped.
    auto found = panes_.find(name);
    return found != panes_.end() ? found->second.get() : nullptr;
}

Widget* PaneControllerWidget::getPane(const std::string& name)
{
    if (Widget* pane = mappedPane(name))
        return pane;
    return findChild(name, false);
}

void PaneControllerWidget::willAppear()
{
    {
        // The inner block ends this pass over the children before the loop below starts detaching
        // them.
        ChildPass pass(*this);
        for (Widget* child : getChildren()) {
            if (child == nullptr)
                continue;
            if (defaultPane_.empty())
                defaultPane_ = child->getName();
            // emplace keeps the entry already there, so of two children with the same name the
            // first is the pane.
            panes_.emplace(child->getName(), WeakRef<Widget>(child));
        }
    }
    for (auto& entry : panes_) {
        Widget* pane = entry.second.get();
        // currentPane_ is still empty at the first appearance, so every named pane is detached;
        // later the one shown last stays attached.
        if (pane != nullptr && entry.first != currentPane_ && pane->getParent() == this)
            pane->detachFromParent();
    }
    Widget::willAppear();
    // The default is requested only while the switcher has no current pane, so a later appearance
    // keeps the one it had.
    if (paneSwitcher_->getCurrentName().empty())
        showPane(defaultPane_, std::string());
    subscribe(eventName_);
    if (!handlerName_.empty())
        CommandDispatcher::instance().registerHandler(handlerName_, this);
}

void PaneControllerWidget::didDisappear()
{
    unsubscribeAll();
    if (!handlerName_.empty())
        CommandDispatcher::instance().unregisterHandler(handlerName_, this);
    Widget::didDisappear();
    // Panes still detached must become children again, because the next willAppear rebuilds the
    // map from the children.
    for (auto& entry : panes_) {
        Widget* pane = entry.second.get();
        if (pane != nullptr && pane->getParent() == nullptr)
            addChild(pane, 0, true);
    }
    panes_.clear();
}

// Widget::update is not called, so marked children are removed and a dirty layout is arranged
// here, before the switcher moves on.
void PaneControllerWidget::update(JTime elapsed)
{
    // The panes are updated by the switcher alone, once per frame.
    removeMarkedChildren();
    if (isLayoutDirty()) {
        arrangeChildren();
        setLayoutDirty(false);
    }
    paneSwitcher_->update(elapsed);
}

void PaneControllerWidget::render()
{
    if (!isVisible())
        return;
    beginRender();
    paneSwitcher_->draw();
    endRender();
}

bool PaneControllerWidget::touchDown(const ofPoint& point)
{
    if (isBusy())
        return false;
    return Widget::touchDown(point);
}

bool PaneControllerWidget::isBusy() const
{
    return paneSwitcher_->isBusy();
}

std::string PaneControllerWidget::getCurrentPane() const
{
    return paneSwitcher_->getCurrentName();
}

void PaneControllerWidget::showPane(const std::string& name, const std::string& transition)
{
    // A request made during a switch is dropped, not queued.
    if (isBusy())
        return;
    std::string current = paneSwitcher_->getCurrentName();
    // Asking for this pane while it is shown switches to it again at once, without the transition,
    // instead of reaching the toggle test below.
    if (name == kHintPane) {
        if (current == kHintPane)
            paneSwitcher_->switchImmediately(name);
        else
            paneSwitcher_->changeWidget(name, transition);
        return;
    }
    if (name != current) {
        // The name "back" is reserved: it goes back in the history rather than to a pane so named.
        if (name == kBackPane)
            paneSwitcher_->goBack(transition);
        else
            paneSwitcher_->changeWidget(name, transition);
        if (name == kHintsPane) {
            Event event(kEventOpenHintDialog, EventValue(this));
            sendEvent(&event);
        }
        return;
    }
    // Reached when the requested pane is already shown. A non-zero "toggle" turns the second
    // request into a way back: the first "change NAME" opens the pane, the next one leaves it.
    Widget* pane = getPane(name);
    if (pane != nullptr && pane->getInt("toggle", 0) != 0)
        paneSwitcher_->goBack(transition);
}

bool PaneControllerWidget::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    // Once the form is right the command counts as handled, even if showPane drops it because a
    // switch is running.
    if (cmd != "change" || params.empty())
        return false;
    showPane(params[0], params.size() > 1 ? params[1] : std::string());
    return true;
}

bool PaneControllerWidget::onEvent(const Event& event)
{
    // The test for an empty name keeps a widget without an "events" attribute from matching an
    // unnamed event.
    if (eventName_.empty() || event.name != eventName_)
        return false;
    // The JSON form carries no transition; only a list can name one, as its second item.
    if (Json* json = event.data.json()) {
        if (!json->isEmpty())
            showPane(json->get("page").asStringOr(std::string()), std::string());
        return false;
    }
    const std::vector<std::string>* list = event.data.list();
    if (list != nullptr && !list->empty())
        showPane(list->front(), list->size() > 1 ? (*list)[1] : std::string());
    return false;
}

// ---------------------------------------------------------------- the switcher's delegate

Widget* PaneControllerWidget::getLayout(ChangeWidgetController*, const std::string& name)
{
    return mappedPane(name);
}

// Nothing is created here in spite of the name: panes come from the children, and an unknown name
// gives null.
Widget* PaneControllerWidget::getOrCreateLayout(ChangeWidgetController*, const std::string& name)
{
    return mappedPane(name);
}

int PaneControllerWidget::releaseLayout(ChangeWidgetController*, const std::string&)
{
    // Panes have no use count; they stay mapped until didDisappear.
    return 0;
}

void PaneControllerWidget::layoutWillChange(ChangeWidgetController*, const std::string& name)
{
    // Told first, while the children are still those from before the change.
    if (PaneControllerWidgetDelegate* delegate = delegate_.get())
        delegate->paneWillChange(this, name);
    // The old pane is looked up before currentPane_ is overwritten. Going from "a" to "b",
    // previousPane_ becomes "a" and "b" is added, so both are children until layoutDidChange.
    if (name != currentPane_) {
        Widget* next = mappedPane(name);
        previousPane_.reset(mappedPane(currentPane_));
        currentPane_ = name;
        if (next != nullptr)
            addChild(next, kDefaultXmlZ, true);
    }
    fitToChildrenUpwards();
}

void PaneControllerWidget::layoutDidChange(ChangeWidgetController*, const std::string&)
{
    if (Widget* previous = previousPane_.get()) {
        // A pane that has meanwhile moved to another parent is left there.
        if (previous->getParent() == this)
            previous->detachFromParent();
    }
    previousPane_.reset();
}

void PaneControllerWidget::describe(std::string& out) const
{
    std::string pane = getCurrentPane();
    out += " pane=" + (pane.empty() ? std::string("-") : pane);
    out += isBusy() ? " busy=1" : " busy=0";
    // Names come out in map order: with panes "a" and "b", "a" shown and no switch running, the
    // text is " pane=a busy=0 panes=a,b".
    std::string names;
    for (const auto& entry : panes_)
        names += (names.empty() ? "" : ",") + entry.first;
    out += " panes=" + (names.empty() ? std::string("-") : names);
}
