#pragma once

#include "model/LogicCondition.h"

#include <cstdint>
#include <string>

namespace Conditions {

// "progress_percents": holds when the progress in percent reaches "percents":
// the named package's progress with "game", else the opened share of the
// first chain's elements (start elements included). A missing or
// non-positive "percents" never holds.
class ProgressPercents : public LogicCondition {
public:
    void load(const TiXmlElement* element) override;
    bool check() override;
    // The percentage, two digits at least.
    std::string getProgressText() override;

    // Opened × 100 / total, rounded down; 0 without elements or without the
    // named package.
    uint64_t getValue() const;

private:
    int32_t percents_ = 0;
    std::string game_;
};

} // namespace Conditions
