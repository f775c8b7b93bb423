#pragma once

#include "platform/host/HostAutomation.h"
#include "platform/host/HostOptions.h"
#include "platform/host/Screenshot.h"
#include "types/ofPoint.h"
#include "VTTouchManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ofxiPhoneAppDelegate;
union SDL_Event;

// The platform's application loop on SDL: launches the delegate, then steps
// until the program ends. One step: SDL events (and the script's commands when
// the run has one), the main-thread queue, a frame while the application is
// active, then pacing: 60 Hz from a deadline on real time, or one fixed step of
// the virtual clock without sleeping. What it needs of the program above it
// comes through the installed `HostAutomation`.
class HostLoop {
public:
    enum class TouchPhase { Down, Move, Up, Cancel };

    static HostLoop& instance();

    void setOptions(const HostOptions& options) { options_ = options; }
    const HostOptions& options() const { return options_; }
    // The program's side of the loop (not owned; set before `run`).
    void setAutomation(HostAutomation* automation) { automation_ = automation; }
    // Runs until the end; the exit code is then `exitCode`.
    void run();
    int exitCode() const { return exitCode_; }

    // What the host does on focus changes (only transitions are delivered).
    void becomeActive();
    void resignActive();
    bool isActive() const { return active_; }
    // What the host does when the system is short of memory.
    void memoryWarning();
    // A touch in design units, through the whole input chain.
    void scriptTouch(TouchPhase phase, float designX, float designY);
    void backKey();
    // A printable key (ASCII 32-126) pressed once, as the keyboard gives it.
    void keyPressed(int key);
    // Captures this step's frame (the next frame drawn) into the file.
    void requestScreenshot(const std::string& path);
    void requestQuit() { quitRequested_ = true; }
    // The two fingers of a right-button drag: the pointer, and its mirror
    // image through the centre of a window of the size (all in points).
    static std::vector<HostTouch> pinchTouches(float pointsX, float pointsY, float windowWidth, float windowHeight);

private:
    HostLoop() = default;
    void handleEvent(const SDL_Event& event);
    void hostTouch(TouchPhase phase, int64_t key, float pointsX, float pointsY);
    void hostTouches(TouchPhase phase, const std::vector<HostTouch>& touches);
    // A right-button drag: the pointer and its mirror image as two fingers.
    void pinchTouch(TouchPhase phase, float pointsX, float pointsY, float scale);
    void beforePresent();
    bool scriptMayStart() const;
    // Shows the layout file of the options over the screen, as a dialog would be.
    void attachOverlay();
    void quit();

    HostOptions options_;
    HostAutomation* automation_ = nullptr;
    std::unique_ptr<ofxiPhoneAppDelegate> delegate_;
    bool scriptStarted_ = false;
    bool overlayAttached_ = false;
    bool active_ = false;
    bool quitRequested_ = false;
    bool mouseDown_ = false;
    bool pinchDown_ = false;
    int exitCode_ = 0;
    std::string pendingScreenshot_;
    Screenshot lastFrame_;
};
