#pragma once

#include "core/Trackable.h"

#include <string>

class PaneControllerWidget;

// Told by a pane controller in the frame a pane switch starts.
class PaneControllerWidgetDelegate : public virtual Trackable {
public:
    ~PaneControllerWidgetDelegate() override = default;
    virtual void paneWillChange(PaneControllerWidget* controller, const std::string& name) = 0;
};
