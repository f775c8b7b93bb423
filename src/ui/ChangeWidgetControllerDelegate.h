#pragma once

#include <string>

class ChangeWidgetController;
class Widget;

// Where a screen switcher gets its screens from and whom it tells about
// switches. Every operation names the screen; the switcher keeps no screen
// pointer across frames except in its preload stack.
class ChangeWidgetControllerDelegate {
public:
    virtual ~ChangeWidgetControllerDelegate() = default;

    // The named screen is about to be entered (the switch starts).
    virtual void layoutWillChange(ChangeWidgetController* controller, const std::string& name) = 0;
    // The named screen has been entered (the switch is complete).
    virtual void layoutDidChange(ChangeWidgetController* controller, const std::string& name) = 0;
    // The existing screen of that name, or null; creates nothing.
    virtual Widget* getLayout(ChangeWidgetController* controller, const std::string& name) = 0;
    // The screen of that name, created when needed, with one use counted; null
    // for an unknown name.
    virtual Widget* getOrCreateLayout(ChangeWidgetController* controller, const std::string& name) = 0;
    // Gives back one use of the named screen.
    virtual int releaseLayout(ChangeWidgetController* controller, const std::string& name) = 0;
};
