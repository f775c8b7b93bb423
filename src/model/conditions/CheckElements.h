#pragma once

#include "model/conditions/ElementListCondition.h"

namespace Conditions {

// "check_elements": holds when every listed element of the current game is
// ready. Names that are no element of the game, and adult elements while the
// game is kids-safe, pass without being counted.
class CheckElements : public ElementListCondition {
public:
    bool check() override;
    // "ready/counted": the ready names over the names that are visible
    // elements of the game.
    std::string getProgressText() override;
};

} // namespace Conditions
