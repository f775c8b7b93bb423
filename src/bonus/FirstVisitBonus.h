#pragma once

#include "ui/Widget.h"

// A present placed by a layout: the first time it is shown it grants the pack
// of its property "pack_id" with a reward box (text key "desc") and sets the
// configuration flag named by "cfg_id", so it never grants again.
class FirstVisitBonus : public Widget {
public:
    void willAppear() override;
};
