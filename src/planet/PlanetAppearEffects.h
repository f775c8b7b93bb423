#pragma once

#include "core/JTime.h"
#include "core/WeakRef.h"
#include "types/ofPoint.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EffectorChain;
class EffectorGroup;
class IPlanetControl;
class PlanetElement;
class Widget;

// Brings newly discovered elements onto the planet one by one: particles, a
// fade-in, a glowing pulse, and the camera flying to each (overview mode 0
// shows them a quarter second apart without flights; mode 1 follows the
// screen's appear animation; mode 2 is the cinema replay). Owned by the
// planet screen, which feeds it every frame. Main thread only.
class PlanetAppearEffects {
public:
    enum Mode { Overview = 0, Appear = 1, Cinema = 2 };

    PlanetAppearEffects();
    ~PlanetAppearEffects();
    PlanetAppearEffects(const PlanetAppearEffects&) = delete;
    PlanetAppearEffects& operator=(const PlanetAppearEffects&) = delete;

    void setControl(IPlanetControl* control) { control_ = control; }
    void setMode(int mode) { mode_ = mode; }
    int getMode() const { return mode_; }
    void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }
    // Some element's effects are unfinished.
    bool isBusy() const;
    size_t getGroupCount() const { return groups_.size(); }

    // Starts a run unless one is busy; appear mode with four or more new
    // elements runs as an overview.
    void start(int mode);
    // Takes the next element to show and starts its effects.
    void showNext();
    void update(const JTime& dt);
    // Drops every running effect and the glow copies it made; with `restore`
    // the pictures get back their stored alpha.
    void stopAll(bool restore);
    // Ends a cinema: every opened element's picture as stored, visible, and
    // without its glow.
    void finishCinema();

    // True when effects were unfinished after the latest start or pacing step.
    static bool isRunning() { return running_; }
    static void setRunning(bool running) { running_ = running; }

    // The glow's easings: one flash and three flashes.
    static float pulse1(float t);
    static float pulse3(float t);
    // A picture's stored colour (its property "color"; opaque white without it).
    static uint32_t storedColour(const Widget& picture);
    // Announces the discovered element whose lower-cased name is the id;
    // whether one was found.
    bool announce(const std::string& id);

private:
    struct Group {
        std::unique_ptr<EffectorGroup> effects;
        WeakRef<Widget> picture;
        WeakRef<Widget> glow;
    };

    void addGlow(Widget& picture, EffectorChain& chain, bool intro, float strength, Group& group);
    void focusCamera(Widget& picture);
    bool cameraBusy() const;
    // The centre of the picture's bounds in the planet widget's coordinates.
    ofPoint pictureCentreOnPlanet(const Widget& picture) const;
    void afterStep();

    IPlanetControl* control_ = nullptr;
    std::vector<Group> groups_;
    int mode_ = Overview;
    JTime clock_;
    bool paused_ = false;

    static bool running_;
};
