#pragma once

#include "platform/host/HostOptions.h"
#include "platform/host/Screenshot.h"
#include "automation/Script.h"
#include "types/ofPoint.h"

#include <functional>
#include <memory>
#include <string>

class ofxiPhoneAppDelegate;
class ScriptPlayer;
class ZOApp;
union SDL_Event;

// The platform's application loop on SDL: launches the delegate, then steps
// until the program ends. One step: SDL events (and the script's commands when
// the run has one), the main-thread queue, a frame while the application is
// active, then pacing: 60 Hz from a deadline on real time, or one fixed step of
// the virtual clock without sleeping.
class HostLoop {
public:
    enum class TouchPhase { Down, Move, Up, Cancel };

    static HostLoop& instance();

    void setOptions(const HostOptions& options) { options_ = options; }
    const HostOptions& options() const { return options_; }
    // Loads the script named in the options; false with "FILE:LINE: message".
    bool loadScript(std::string& error);
    // Runs until the end; the exit code is then `exitCode`.
    void run();
    int exitCode() const { return exitCode_; }

    // What the host does on focus changes (only transitions are delivered).
    void becomeActive();
    void resignActive();
    bool isActive() const { return active_; }
    // A touch in design units, through the whole input chain.
    void scriptTouch(TouchPhase phase, float designX, float designY);
    void backKey();
    // A design point as host touch points (the inverse of the screen scaler's
    // mapping, then pixels to points).
    static ofPoint designToHostPoints(float designX, float designY, float retinaScale);
    // Captures this step's frame (the next frame drawn) into the file.
    void requestScreenshot(const std::string& path);
    void requestQuit() { quitRequested_ = true; }
    // Runs after every frame the application drew (main thread).
    void setFrameStep(std::function<void()> step) { frameStep_ = std::move(step); }

private:
    HostLoop() = default;
    void handleEvent(const SDL_Event& event);
    void hostTouch(TouchPhase phase, int64_t key, float pointsX, float pointsY);
    void beforePresent();
    bool scriptMayStart() const;
    // Shows the layout file of the options over the screen, as a dialog would be.
    void attachOverlay();
    void quit();
    ZOApp* zoApp() const;

    HostOptions options_;
    std::unique_ptr<ofxiPhoneAppDelegate> delegate_;
    Script script_;
    bool haveScript_ = false;
    std::unique_ptr<ScriptPlayer> player_;
    bool scriptStarted_ = false;
    bool overlayAttached_ = false;
    bool active_ = false;
    bool quitRequested_ = false;
    bool mouseDown_ = false;
    int exitCode_ = 0;
    std::string pendingScreenshot_;
    Screenshot lastFrame_;
    std::function<void()> frameStep_;
};
