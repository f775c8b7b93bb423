#pragma once

#include "model/LogicCondition.h"

#include <string>
#include <vector>

namespace Conditions {

// A condition over a list of element names, read from its "elements"
// attribute as one CSV row (separator ",", quote '"'; a quoted name may hold a
// comma).
class ElementListCondition : public LogicCondition {
public:
    void load(const TiXmlElement* element) override;

    const std::vector<std::string>& getElements() const { return elements_; }

protected:
    std::vector<std::string> elements_;
};

} // namespace Conditions
