#pragma once

#include "ui/WidgetWaitScreen.h"

// The wait screen the language screen installs before it reloads the language.
class ChangeLangWaitScreen : public WidgetWaitScreen {
public:
    ChangeLangWaitScreen() : WidgetWaitScreen(0.7f) {}
};
