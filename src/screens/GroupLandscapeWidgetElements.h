#pragma once

#include "screens/BaseGroupLandscapeWidgetElements.h"

// The element page that layout files create ("GroupLandscapeWidgetElements"):
// builds the group button, sketch and slots, and finds drop targets.
class GroupLandscapeWidgetElements : public BaseGroupLandscapeWidgetElements {
public:
    void arrangeChildren() override;
    BaseElementImage* findDropTarget(Widget* dragged, float& fraction) override;
};
