#pragma once

#include "model/conditions/ElementListCondition.h"

namespace Conditions {

// "any_element_reaction": holds when at least one listed element of the
// current game has been made (ghosts count).
class AnyElementReaction : public ElementListCondition {
public:
    bool check() override;
};

} // namespace Conditions
