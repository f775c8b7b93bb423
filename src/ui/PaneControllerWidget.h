#pragma once

#include "core/CommandHandler.h"
#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/ChangeWidgetControllerDelegate.h"
#include "ui/PaneControllerWidgetDelegate.h"
#include "ui/Widget.h"

#include <map>
#include <memory>
#include <string>

class ChangeWidgetController;

// Shows one of its children (its panes) at a time and switches between them
// with the screen switcher's transitions and back history. Requests come as
// the command "change NAME [TRANSITION]" under its handler name, as its event
// (JSON {"page": NAME} or a list [NAME, TRANSITION]) or by `showPane`; while a
// switch runs, requests and touches are refused. While shown, only the shown
// pane (and, during a switch, the replaced one) is a child; the switcher alone
// updates and draws them.
class PaneControllerWidget : public Widget,
                             public ChangeWidgetControllerDelegate,
                             public EventListener,
                             public CommandHandler {
public:
    PaneControllerWidget();
    // Deletes the owned panes that are not children (a controller destroyed
    // while shown) after its switcher.
    ~PaneControllerWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void render() override;
    bool touchDown(const ofPoint& point) override;
    void describe(std::string& out) const override;

    void layoutWillChange(ChangeWidgetController* controller, const std::string& name) override;
    void layoutDidChange(ChangeWidgetController* controller, const std::string& name) override;
    Widget* getOrCreateLayout(ChangeWidgetController* controller, const std::string& name) override;
    int releaseLayout(ChangeWidgetController* controller, const std::string& name) override;
    Widget* getLayout(ChangeWidgetController* controller, const std::string& name) override;
    bool onEvent(const Event& event) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    void showPane(const std::string& name, const std::string& transition);
    bool isBusy() const;
    std::string getCurrentPane() const;
    // The pane in the map while shown, else the direct child of that name.
    Widget* getPane(const std::string& name);
    void setDelegate(PaneControllerWidgetDelegate* delegate) { delegate_.reset(delegate); }
    ChangeWidgetController& getSwitcher() { return *paneSwitcher_; }

private:
    Widget* mappedPane(const std::string& name) const;

    std::map<std::string, WeakRef<Widget>> panes_;
    std::string currentPane_;
    WeakRef<Widget> previousPane_;
    std::unique_ptr<ChangeWidgetController> paneSwitcher_;
    std::string defaultPane_;
    std::string eventName_;
    std::string handlerName_;
    WeakRef<PaneControllerWidgetDelegate> delegate_;
};
