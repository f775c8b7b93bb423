#pragma once

#include "model/LogicCondition.h"

namespace Conditions {

// "all_elements": holds when every available element of the current game is
// opened (ghosts count).
class AllElements : public LogicCondition {
public:
    bool check() override;
};

} // namespace Conditions
