#pragma once

#include "model/conditions/ElementListCondition.h"

namespace Conditions {

// "any_element": holds when at least one listed element of the current game is
// ready.
class AnyElement : public ElementListCondition {
public:
    bool check() override;
};

} // namespace Conditions
