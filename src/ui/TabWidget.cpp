#include "ui/TabWidget.h"

#include "ui/JButton.h"

TabWidget::TabWidget() = default;

TabWidget::TabWidget(const std::string& name) : Widget(name) {}

TabWidget::~TabWidget()
{
    endLiveness();
}

void TabWidget::willAppear()
{
    Widget::willAppear();
    // The list is made afresh: children may have come and gone since the last time.
    tabs_.clear();
    for (Widget* child : getChildren()) {
        if (auto* tab = dynamic_cast<JButton*>(child)) {
            tab->setDelegate(this);
            tabs_.emplace_back(tab);
        }
    }
    if (tabs_.empty())
        return;
    // The first tab is tapped at its centre; a disabled one (selected already) ignores it.
    JButton* first = tabs_.front().get();
    ofRectangle frame = first->getFrame();
    ofPoint centre(frame.x + frame.width / 2.0f, frame.y + frame.height / 2.0f);
    WeakRef<JButton> tab(first);
    first->touchDown(centre);
    if (tab)
        tab->touchUp(centre);
}

void TabWidget::buttonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    // A tab's state change runs no code of ours, but stay safe against lists changing.
    std::vector<WeakRef<JButton>> tabs = tabs_;
    for (const WeakRef<JButton>& link : tabs) {
        JButton* tab = link.get();
        if (tab == nullptr)
            continue;
        bool selected = tab == button;
        tab->setEnabled(!selected);
        tab->setState(selected ? JButton::kStateSelected : JButton::kStateNormal);
    }
}

void TabWidget::setButtonDelegate(JButtonDelegate* delegate, bool recursive)
{
    const ChildList& children = getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        Widget* child = children[i];
        if (child == nullptr)
            continue;
        if (auto* tab = dynamic_cast<JButton*>(child))
            tab->setDelegate(this);
        if (recursive)
            child->setButtonDelegate(delegate, true);
    }
}
