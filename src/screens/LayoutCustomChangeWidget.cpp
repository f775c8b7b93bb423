/*
 * Lets a controller switch sub-layouts inside a screen and supplies, as its delegate, the layouts
 * themselves from the registry. A command names the sub-layout and its container;
 * getOrCreateLayout puts the layout there, layoutWillChange makes it the command handler, and
 * releaseLayout undoes the attachment. currentSubLayout_ records the last name handled, which
 * keeps repeated notifications harmless.
 */
#include "screens/LayoutCustomChangeWidget.h"

#include "core/CommandDispatcher.h"
#include "core/MessageQueue.h"
#include "screens/ScreenServices.h"
#include "ui/LayoutManager.h"

const std::string LayoutCustomChangeWidget::kSubLayoutHandler = "cur_sublayout";
const std::string LayoutCustomChangeWidget::kNoSubLayout = " ";

namespace {

const char* const kCustomChangeBack = "back";

LayoutManager* subLayoutRegistry()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getLayoutManager() : nullptr;
}

} // namespace

LayoutCustomChangeWidget::LayoutCustomChangeWidget()
{
    subLayoutController_.setDelegate(this);
    subLayoutController_.setBackEnabled(true);
    subLayoutController_.setChangeEventEnabled(false);
    subLayoutController_.switchImmediately(kNoSubLayout);
    // currentSubLayout_ is still empty here, so the equal-name check lets this call through and
    // the name for "no sub-layout" is recorded.
    layoutWillChange(&subLayoutController_, kNoSubLayout);
    subLayoutController_.update(JTime::zero);
}

LayoutCustomChangeWidget::~LayoutCustomChangeWidget()
{
    // The shown sub-layout goes back to the registry before this screen goes.
    subLayoutController_.switchImmediately(kNoSubLayout);
    // Cleared after the switch, because giving the sub-layout back goes through this object's
    // releaseLayout.
    subLayoutController_.setDelegate(nullptr);
}

void LayoutCustomChangeWidget::update(JTime elapsed)
{
    Layout::update(elapsed);
    subLayoutController_.update(elapsed);
}

void LayoutCustomChangeWidget::didDisappear()
{
    subLayoutController_.switchImmediately(kNoSubLayout);
    layoutWillChange(&subLayoutController_, kNoSubLayout);
    subLayoutController_.update(JTime::zero);
    setCoveredWidgetsVisible(true);
    Layout::didDisappear();
}

bool LayoutCustomChangeWidget::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd == "on_left" || cmd == "on_right") {
        // Every caller names the sub-layout and its container.
        if (params.size() < 2)
            return false;
        // Stored before the switch, because getOrCreateLayout looks the container up by this name.
        containerName_ = params[1];
        setCoveredWidgetsVisible(false);
        subLayoutController_.switchImmediately(params[0]);
        // If the switch has already reported this name, the equal-name check in layoutWillChange
        // makes the second call do nothing.
        layoutWillChange(&subLayoutController_, params[0]);
        // Switched at once: the sub-layout has appeared.
        layoutDidChange(&subLayoutController_, params[0]);
        return true;
    }
    if (cmd == "back") {
        ScreenServices* services = ScreenServices::instance();
        if (MessageQueue* messages = services != nullptr ? services->getMessageQueue() : nullptr)
            messages->clearMessages("artifact_open_info");
        // The first "back" closes the sub-layout and uncovers the widgets; with nothing left to go
        // back to, the next one leaves the screen.
        if (subLayoutController_.canGoBack()) {
            setCoveredWidgetsVisible(true);
            subLayoutController_.goBack(std::string());
        } else if (services != nullptr) {
            services->changeLayout("back", std::string());
        }
        return true;
    }
    return false;
}

void LayoutCustomChangeWidget::layoutWillChange(ChangeWidgetController* controller, const std::string& name)
{
    if (name == currentSubLayout_)
        return;
    CommandDispatcher& dispatcher = CommandDispatcher::instance();
    // A name the registry does not know, such as the one for no sub-layout, gives null here and
    // takes the branch that removes the handler.
    if (auto* layout = dynamic_cast<Layout*>(getLayout(controller, name))) {
        dispatcher.registerHandler(kSubLayoutHandler, layout);
        layout->fitToChildrenUpwards();
    } else {
        dispatcher.unregisterHandler(kSubLayoutHandler, nullptr);
    }
    currentSubLayout_ = name;
}

void LayoutCustomChangeWidget::layoutDidChange(ChangeWidgetController* controller, const std::string& name)
{
    // One way back: a screen with a back of its own (which closes the
    // sub-layout first) shows none of the sub-layout's. It has appeared by
    // now, so nothing of its own shows the button again.
    if (findChild(kCustomChangeBack, false) == nullptr)
        return;
    if (Widget* layout = getLayout(controller, name))
        if (Widget* back = layout->findChild(kCustomChangeBack, false))
            back->setVisible(false);
}

Widget* LayoutCustomChangeWidget::getLayout(ChangeWidgetController* /*controller*/, const std::string& name)
{
    LayoutManager* registry = subLayoutRegistry();
    return registry != nullptr ? registry->findLayout(name) : nullptr;
}

Widget* LayoutCustomChangeWidget::getOrCreateLayout(ChangeWidgetController* /*controller*/, const std::string& name)
{
    LayoutManager* registry = subLayoutRegistry();
    Layout* layout = registry != nullptr ? registry->acquireLayout(name) : nullptr;
    if (layout == nullptr)
        return nullptr;
    if (Widget* container = findChild(containerName_, true))
        container->addChild(layout, 0, true);
    return layout;
}

int LayoutCustomChangeWidget::releaseLayout(ChangeWidgetController* /*controller*/, const std::string& name)
{
    LayoutManager* registry = subLayoutRegistry();
    if (registry == nullptr)
        return 0;
    if (Layout* layout = registry->findLayout(name)) {
        // Taken out of the container before the registry gets it back, so this screen does not go
        // on holding a layout that it has returned.
        layout->detachFromParent();
        // Shown on its own again, the screen needs its way back.
        if (Widget* back = layout->findChild(kCustomChangeBack, false))
            back->setVisible(true);
    }
    return registry->releaseLayout(name);
}

void LayoutCustomChangeWidget::setCoveredWidgetsVisible(bool visible)
{
    // The links are weak, so a covered widget destroyed meanwhile is skipped.
    for (WeakRef<Widget>& link : coveredWidgets_) {
        if (Widget* widget = link.get())
            widget->setVisible(visible);
    }
    // Hiding keeps the list, so that the same widgets can be shown again later. After showing,
    // widgets must be added anew to be hidden with the next sub-layout.
    if (visible)
        coveredWidgets_.clear();
}

void LayoutCustomChangeWidget::describe(std::string& out) const
{
    Layout::describe(out);
    out += " sub=" + currentSubLayout_;
}
