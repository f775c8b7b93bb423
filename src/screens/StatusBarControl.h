#pragma once

#include "core/CommandHandler.h"
#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/Widget.h"

#include <string>
#include <vector>

class PaneControllerWidget;

// "StatusBarControl": switches the panes of its child PaneControllerWidget
// "controller" on its one event ("events"; data: a list [pane, parameter])
// and on the command "change PANE [PARAMETER]" under its handler name
// ("handler"), both while shown. A pane requested n times in a row needs n
// requests "back" to close; a pane whose property "toggle" is true closes when
// requested again. Events are never consumed.
class StatusBarControl : public Widget, public EventListener, public CommandHandler {
public:
    ~StatusBarControl() override;
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    // " pane=NAME repeat=N".
    void describe(std::string& out) const override;
    bool onEvent(const Event& event) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    void changePane(const std::string& name, const std::string& param);
    int getRepeatCount() const { return repeatCount_; }
    const std::string& getEventName() const { return eventName_; }
    const std::string& getHandlerName() const { return handlerName_; }

private:
    void leaveHandlerName();

    WeakRef<PaneControllerWidget> controller_;
    std::string eventName_;
    std::string handlerName_;
    int repeatCount_ = 0;
};
