#pragma once

#include "core/Event.h"

#include <memory>
#include <string>

class Json;

// An event whose data is a JSON document it owns, parsed from a text ("{}"
// when the text is empty).
class JEvent : public Event {
public:
    JEvent(const std::string& name, EventValue sender, const std::string& jsonText);
    ~JEvent() override;

private:
    friend bool sendJEvent(const std::string& name, EventValue sender, const std::string& jsonText);
    JEvent(BorrowName, const std::string& name, EventValue sender, const std::string& jsonText);

    std::unique_ptr<Json> json_;
};
