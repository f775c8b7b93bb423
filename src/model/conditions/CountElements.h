#pragma once

#include "model/LogicCondition.h"

#include <cstdint>

namespace Conditions {

// "count_elements": holds when the current game has at least "count" opened
// available elements (ghosts count). A missing or non-positive count never holds.
class CountElements : public LogicCondition {
public:
    void load(const TiXmlElement* element) override;
    bool check() override;
    // The number of opened available elements.
    std::string getProgressText() override;

    int32_t getCount() const { return count_; }

private:
    int32_t count_ = 0;
};

} // namespace Conditions
