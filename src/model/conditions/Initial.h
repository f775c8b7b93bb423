#pragma once

#include "model/LogicCondition.h"

namespace Conditions {

// "initial": always holds. Re-entering a package that is not completed resets
// exactly these conditions, so their commands run again each time.
class Initial : public LogicCondition {
public:
    bool check() override;
};

} // namespace Conditions
