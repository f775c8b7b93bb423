#pragma once

#include "ui/WidgetWaitScreen.h"

// The wait screen shown while the save folder travels to or from the cloud.
class CloudSaveWaitScreen : public WidgetWaitScreen {
public:
    CloudSaveWaitScreen() : WidgetWaitScreen(0.7f) {}
};
