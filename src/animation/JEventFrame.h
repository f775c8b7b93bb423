#pragma once

#include "animation/JAniFrame.h"
#include "core/JTime.h"

#include <memory>
#include <string>

class Json;
class TiXmlElement;
class Widget;

// "EventFrame": sends the event "id" once, with the element's text parsed as
// JSON ("{}" for no text) as its data. Needs no widget.
class JEventFrame : public JAniFrame {
public:
    JEventFrame();
    ~JEventFrame() override;
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, JTime fraction, JAniFrame* next) override;
    void rearm() override { fired_ = false; }
    const std::string& getEventName() const { return name_; }
    Json* getData() const { return data_.get(); }
    bool isFired() const { return fired_; }

private:
    std::string name_;
    std::unique_ptr<Json> data_;
    bool fired_ = false;
};
