#include "ui/Layout.h"

#include "application/Application.h"
#include "core/CommandDispatcher.h"
#include "ui/Dialog.h"
#include "ui/ScreenScaler.h"

#include <algorithm>

namespace layout_detail {


ofRectangle designScreen()
{
    const ScreenScaler& scaler = ScreenScaler::instance();
    return ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.getDesignWidth()),
                       static_cast<float>(scaler.getDesignHeight()));
}

} // namespace layout_detail

const std::string Layout::kHandlerName = "cur_layout";

Layout::Layout()
{
    setFrame(layout_detail::designScreen());
}

Layout::~Layout()
{
    endLiveness();
    CommandDispatcher::instance().unregisterHandler(kHandlerName, this);
    // Attached dialogs belong to their queues: they are only detached.
    for (WeakRef<Widget>& link : dialogs_) {
        if (Widget* dialog = link.get())
            dialog->detachFromParent();
    }
}

void Layout::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    setFrame(layout_detail::designScreen());
    Widget::loadFromXml(xmlPath, element);
}

void Layout::update(JTime elapsed)
{
    dialogManager_.update(elapsed);
    Widget::update(elapsed);
}

void Layout::pruneDialogs()
{
    dialogs_.erase(std::remove_if(dialogs_.begin(), dialogs_.end(), [](const WeakRef<Widget>& link) { return !link; }),
                   dialogs_.end());
}

Widget* Layout::getTopDialog()
{
    pruneDialogs();
    return dialogs_.empty() ? nullptr : dialogs_.back().get();
}

size_t Layout::getDialogCount()
{
    pruneDialogs();
    return dialogs_.size();
}

ofPoint Layout::toDialogParent(const Widget& dialog, const ofPoint& point)
{
    Widget* parent = dialog.getParent();
    return parent != nullptr ? parent->getWorldToLocalMatrix().applyToPoint(point) : point;
}

bool Layout::touchDown(const ofPoint& point)
{
    if (Widget* dialog = getTopDialog())
        return dialog->touchDown(toDialogParent(*dialog, point));
    return Widget::touchDown(point);
}

void Layout::touchMoved(const ofPoint& point)
{
    if (Widget* dialog = getTopDialog()) {
        dialog->touchMoved(toDialogParent(*dialog, point));
        return;
    }
    Widget::touchMoved(point);
}

void Layout::touchUp(const ofPoint& point)
{
    if (Widget* dialog = getTopDialog()) {
        dialog->touchUp(toDialogParent(*dialog, point));
        setTouchUpForwarded(true);
        return;
    }
    Widget::touchUp(point);
}

bool Layout::touchHover(const ofPoint& point)
{
    if (Widget* dialog = getTopDialog())
        return dialog->touchHover(toDialogParent(*dialog, point));
    return Widget::touchHover(point);
}

bool Layout::scrollWheel(float delta)
{
    if (Widget* dialog = getTopDialog())
        return dialog->scrollWheel(delta);
    return Widget::scrollWheel(delta);
}

void Layout::touchUpSelf(const ofPoint& point)
{
    Widget::touchUp(point);
}

void Layout::showDialog(Widget* dialog)
{
    if (dialog == nullptr || getParent() != nullptr)
        return;
    pruneDialogs();
    for (const WeakRef<Widget>& link : dialogs_) {
        if (link.get() == dialog)
            return;
    }
    addChild(dialog, kDialogZ, true);
    if (dialog->getParent() == this)
        dialogs_.emplace_back(dialog);
}

void Layout::showDialog(Dialog* dialog, uint64_t)
{
    showDialog(static_cast<Widget*>(dialog));
}

void Layout::hideDialog(Dialog* dialog, uint64_t)
{
    hideDialog(static_cast<Widget*>(dialog));
}

void Layout::hideDialog(Widget* dialog)
{
    if (dialog == nullptr)
        return;
    pruneDialogs();
    for (auto it = dialogs_.begin(); it != dialogs_.end(); ++it) {
        if (it->get() == dialog) {
            dialog->detachFromParent();
            dialogs_.erase(it);
            return;
        }
    }
}

void Layout::lostFocus() {}

void Layout::gotFocus() {}

void Layout::takeParameter(std::string& out)
{
    out = parameter_;
    parameter_.clear();
}

void Layout::onBack()
{
    // Until screens have back buttons: back in the history when possible.
    Application* application = Application::instance();
    if (application != nullptr && application->getLayoutSwitcher().canGoBack())
        application->changeLayout("back", "");
}

void Layout::setLayoutName(const std::string& name)
{
    layoutName_ = name;
    setName(name);
}

Widget* Layout::backOrTopDialog()
{
    if (Dialog* dialog = dialogManager_.currentDialog())
        return dialog;
    onBack();
    return nullptr;
}
