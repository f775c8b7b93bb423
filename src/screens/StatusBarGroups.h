#pragma once

#include "screens/BaseStatusBarGroups.h"

// "StatusBarGroups": distinct opened available groups over the chain up to the
// current package, of distinct available groups over the whole chain.
class StatusBarGroups : public BaseStatusBarGroups {
public:
    void recount() override;
};
