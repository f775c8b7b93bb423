/*
 * Runs one screen: it tracks how far the screen has appeared, attaches dialogs above its content
 * and sends touches to the newest of them. Attached dialogs are child widgets, with weak links in
 * dialogs_ that give their order; dead links are pruned before the list is read for a top dialog,
 * a count or a change. The dialog queue in dialogManager_ is separate state, advanced by update
 * and asked first by backOrTopDialog.
 */
#include "ui/Layout.h"

#include "ui/Dialog.h"
#include "ui/JButton.h"
#include "ui/WidgetServices.h"
#include "graphics/ScreenScaler.h"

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
    // Attached dialogs belong to their queues: they are only detached.
    for (WeakRef<Widget>& link : dialogs_) {
        // This has to happen in the destructor body, while the Widget base and its child list
        // still exist.
        if (Widget* dialog = link.get())
            dialog->detachFromParent();
    }
}

void Layout::willAppear()
{
    // The stage is recorded before the base hook runs, here and in the other three hooks.
    // finishDisappearing relies on it, so an override in a derived screen must call these
    // versions.
    appearance_ = Appearance::Appearing;
    Widget::willAppear();
}

void Layout::didAppear()
{
    appearance_ = Appearance::Shown;
    Widget::didAppear();
}

void Layout::willDisappear()
{
    appearance_ = Appearance::Disappearing;
    Widget::willDisappear();
}

void Layout::didDisappear()
{
    appearance_ = Appearance::Hidden;
    Widget::didDisappear();
}

void Layout::finishDisappearing()
{
    // Two separate tests, because willDisappear moves the stage on to Disappearing and the second
    // test then completes it. From Shown both hooks run, from Disappearing only the last, from
    // Hidden none, so a repeated call does nothing.
    if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Shown)
        willDisappear();
    if (appearance_ == Appearance::Disappearing)
        didDisappear();
}

void Layout::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    // A reload must not start from the frame an earlier element left behind.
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
    // remove_if keeps the order of the remaining links, so the last one is still the newest
    // dialog.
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
    // A dialog reads touches in its parent's coordinates, as any child widget does, so the point
    // goes through the parent's matrix and not the dialog's own.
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

bool Layout::scrollWheel(const ofPoint& delta)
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
    // A layout that itself has a parent takes no dialogs.
    if (dialog == nullptr || getParent() != nullptr)
        return;
    pruneDialogs();
    for (const WeakRef<Widget>& link : dialogs_) {
        if (link.get() == dialog)
            return;
    }
    addChild(dialog, kDialogZ, true);
    // Linked only if addChild really made this screen the parent; otherwise touches would go to a
    // dialog that is not part of it.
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
    // showDialog refuses duplicates, so the first match is the only one. Returning at once also
    // matters because erase invalidates the iterator. A dialog not attached here is left alone.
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
    // The screen's own back button, as a tap would press it (even disabled);
    // without one, the offer to leave. The main menu offers to leave first and
    // then presses its button.
    JButton* button = findChildAs<JButton>("back_main", true);
    if (button == nullptr)
        button = findChildAs<JButton>("back", true);
    WidgetServices* services = WidgetServices::instance();
    if (button == nullptr) {
        if (services != nullptr)
            services->showExitGameBox();
        return;
    }
    // The test looks at the screen that is current, which need not be this one. A non-null current
    // also proves that services is not null.
    auto* current = dynamic_cast<Layout*>(services != nullptr ? services->getCurrentScreen() : nullptr);
    if (current != nullptr && current->getLayoutName() == "MainMenu")
        services->showExitGameBox();
    button->performClick();
}

void Layout::setLayoutName(const std::string& name)
{
    layoutName_ = name;
    setName(name);
}

Widget* Layout::backOrTopDialog()
{
    // A returned dialog means that onBack has not run and the caller has to deal with the dialog.
    // Null means the back action has already been carried out.
    if (Dialog* dialog = dialogManager_.currentDialog())
        return dialog;
    onBack();
    return nullptr;
}
