#pragma once

#include "ui/Widget.h"

#include <memory>
#include <string>
#include <vector>

class LogicCondition;

// Shows the state of episode-style conditions without an episode: every time
// it is about to appear it writes each condition's result and progress text
// into its own properties, where the "show_if" and "create_if" of the widgets
// below read them. Its conditions come from its "Condition" children ("class",
// "name", "value", "value_false"); their commands never run.
class ConditionCheckerWidget : public Widget {
public:
    ConditionCheckerWidget();
    ~ConditionCheckerWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;

    size_t getEntryCount() const { return entries_.size(); }

private:
    struct Entry {
        std::unique_ptr<LogicCondition> condition;
        std::string name;
        std::string value;
        std::string valueFalse;
    };

    std::vector<Entry> entries_;
};
