#pragma once

#include "animation/Action.h"

#include <string>
#include <vector>

// Sends one named event on the event bus ("EfxSendEvent"), once per start, in
// the first update after its delay, with this action as sender; an empty name
// sends nothing. With JSON text the event is a JEvent carrying the parsed
// document; otherwise its data is the parameter list (valid only during the
// delivery). Finishes then, whatever its duration.
class ActionSendEvent : public Action {
public:
    ActionSendEvent();
    ~ActionSendEvent() override;

    void apply(float value) override;
    // EffectorWidget::load; "event", the element's text as the JSON data and
    // "param" cut at "," and ";" (pieces trimmed, empty ones dropped). Always
    // true.
    bool load(const TiXmlElement* element) override;

    void setEvent(const std::string& name) { event_ = name; }
    const std::string& getEvent() const { return event_; }
    const std::vector<std::string>& getParams() const { return params_; }
    const std::string& getJson() const { return json_; }

private:
    std::string event_;
    std::vector<std::string> params_;
    std::string json_;
};
