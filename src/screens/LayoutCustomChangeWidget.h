#pragma once

#include "core/WeakRef.h"
#include "ui/ChangeWidgetController.h"
#include "ui/ChangeWidgetControllerDelegate.h"
#include "ui/Layout.h"

#include <string>
#include <vector>

// A screen that shows one sub-layout at a time inside one of its own children
// ("on_left" / "on_right" SUBLAYOUT CONTAINER), hiding its covered widgets
// meanwhile; the shown sub-layout is the command handler "cur_sublayout".
// "back" empties "artifact_open_info" and goes back in the sub-layouts, or
// leaves the screen. Disappearing takes the sub-layout away and shows the
// covered widgets again. The base of the artifacts menu; not made by name.
class LayoutCustomChangeWidget : public Layout, public ChangeWidgetControllerDelegate {
public:
    static const std::string kSubLayoutHandler;
    // The name that stands for no sub-layout.
    static const std::string kNoSubLayout;

    LayoutCustomChangeWidget();
    ~LayoutCustomChangeWidget() override;

    void update(JTime elapsed) override;
    void didDisappear() override;
    // " sub=NAME".
    void describe(std::string& out) const override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    void layoutWillChange(ChangeWidgetController* controller, const std::string& name) override;
    void layoutDidChange(ChangeWidgetController* controller, const std::string& name) override;
    Widget* getLayout(ChangeWidgetController* controller, const std::string& name) override;
    Widget* getOrCreateLayout(ChangeWidgetController* controller, const std::string& name) override;
    int releaseLayout(ChangeWidgetController* controller, const std::string& name) override;
    // Shows or hides the covered widgets; showing also empties their list.
    virtual void setCoveredWidgetsVisible(bool visible);

    void addCoveredWidget(Widget* widget) { coveredWidgets_.emplace_back(widget); }
    size_t getCoveredCount() const { return coveredWidgets_.size(); }
    const std::string& getCurrentSubLayout() const { return currentSubLayout_; }
    const std::string& getContainerName() const { return containerName_; }
    ChangeWidgetController& getSubLayoutController() { return subLayoutController_; }

private:
    ChangeWidgetController subLayoutController_;
    std::vector<WeakRef<Widget>> coveredWidgets_;
    std::string currentSubLayout_;
    std::string containerName_;
};
