#pragma once

#include "model/LogicCondition.h"

namespace Conditions {

// "quest_elements": holds when every available quest element of the current
// game is ready (also when it has none).
class QuestElements : public LogicCondition {
public:
    bool check() override;
    // "ready/all" over the available quest elements.
    std::string getProgressText() override;
};

} // namespace Conditions
