#pragma once

#include "core/WeakRef.h"
#include "ui/JButtonDelegate.h"
#include "ui/Widget.h"

#include <vector>

class JButton;

// A plain container (layout tag "TabWidget") whose direct button children are
// tabs: the clicked tab is selected and disabled, the others normal and
// enabled. At every appearance its first tab is tapped. What a tab does is
// its own click commands. Main thread only.
class TabWidget : public Widget, public JButtonDelegate {
public:
    TabWidget();
    explicit TabWidget(const std::string& name);
    ~TabWidget() override;

    // Collects the tabs afresh and taps the first.
    void willAppear() override;
    void buttonClicked(JButton* button) override;
    // The tabs stay this widget's: a delegate set from above reaches only the
    // buttons below them and below the other children.
    void setButtonDelegate(JButtonDelegate* delegate, bool recursive) override;

    const std::vector<WeakRef<JButton>>& getTabs() const { return tabs_; }

private:
    std::vector<WeakRef<JButton>> tabs_;
};
