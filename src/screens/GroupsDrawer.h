#pragma once

#include "core/WeakRef.h"
#include "ui/Widget.h"

class LayoutGroups;

// A child of the portrait groups screen whose drawing is the screen's group
// icons and panes, so that they stand at the drawer's place among the
// screen's children. Named "groupsdrawer".
class GroupsDrawer : public Widget {
public:
    explicit GroupsDrawer(LayoutGroups* screen);
    void draw() override;

private:
    WeakRef<LayoutGroups> screen_;
};
