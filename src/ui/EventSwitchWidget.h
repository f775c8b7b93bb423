#pragma once

#include "core/EventListener.h"
#include "core/JEvent.h"
#include "ui/Widget.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// An invisible switchboard: while shown and switched on, it answers each of
// its case events with a group of events declared in the layout, sent in
// order with itself as sender. A control event switches it on (its JSON data
// has "enable": true) or off (anything else).
class EventSwitchWidget : public Widget, public EventListener {
public:
    ~EventSwitchWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void willDisappear() override;
    bool onEvent(const Event& event) override;
    void describe(std::string& out) const override;

    // Sends the group's events in order; an unknown id does nothing. A group
    // already being sent by this widget is not sent again from inside itself.
    void fireGroup(const std::string& groupId);
    bool isEnabled() const { return enabled_; }

private:
    std::map<std::string, std::string> cases_;
    std::map<std::string, std::vector<std::unique_ptr<JEvent>>> groups_;
    std::string controlEvent_;
    bool enabled_ = false;
    // The groups being sent.
    std::set<std::string> firing_;
};
