#pragma once

#include "types/ofPoint.h"

#include <string>

// What the host loop asks of the program above it: whether the application has
// finished starting, its back key, pointer hover and set-up thread, the mapping of design
// units to window points, and the script that drives a run. The loop knows
// nothing of the application, the widget tree or the game model; the program
// installs one of these before `HostLoop::run`.
class HostAutomation {
public:
    enum class Outcome { Continue, Quit, Failed };

    virtual ~HostAutomation() = default;

    // True once start-up has completed and its queued steps have run: the
    // script and the overlay may begin.
    virtual bool applicationReady() = 0;
    // Ends the application's set-up thread (before anything it uses goes away).
    virtual void finishSetup() = 0;
    // The back key, once the application is ready.
    virtual void backKey() = 0;
    // A key going down with a printable ASCII code (not a repeat), once the
    // application is ready.
    virtual void keyPressed(int /*key*/) {}
    // The pointer moving over the window with no button held, in window
    // points, once the application is ready.
    virtual void hover(float pointsX, float pointsY, float retinaScale) = 0;
    // The scroll wheel over the window, in design units (positive y toward
    // the end of a list), once the application is ready.
    virtual void wheel(float designX, float designY) = 0;
    // A point in design units as window points.
    virtual ofPoint designToHostPoints(float designX, float designY, float retinaScale) = 0;

    // True when the run has a script to play.
    virtual bool hasScript() const = 0;
    // Runs this step's script commands; on Failed `error` holds "FILE:LINE: message".
    virtual Outcome stepScript(std::string& error) = 0;
    // Shows a layout file over the screen, as a dialog would be.
    virtual void attachOverlay(const std::string& file) = 0;
    // Gives back what the script made (its dialogs) while the application lives.
    virtual void releaseScriptObjects() = 0;
};
