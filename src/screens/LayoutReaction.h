#pragma once

#include "screens/BaseLayoutReaction.h"

// The reaction screen with the element flight: the sources fly along curves
// through two random points of "elements" to the centre; the results appear
// there and, when there are several, spread into a row.
class LayoutReaction : public BaseLayoutReaction {
public:
    void buildElements(const std::string& document) override;
};
