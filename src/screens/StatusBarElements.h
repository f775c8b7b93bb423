#pragma once

#include "screens/BaseStatusBarElements.h"

// "StatusBarElements": the main chain's opened and available elements up to
// the current package, start elements included.
class StatusBarElements : public BaseStatusBarElements {
public:
    void recount() override;
};
