#pragma once

#include "ui/Layout.h"

// An event progress screen: one button per decade ("pos_00" to "pos_09")
// in state "complete" once every element of that decade's group is opened.
class Layout20thProgress : public Layout {
public:
    Layout20thProgress();
    ~Layout20thProgress() override;

    void willAppear() override;
};
