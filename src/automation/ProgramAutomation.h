#pragma once

#include "automation/Script.h"
#include "automation/ScriptPlayer.h"
#include "platform/host/HostAutomation.h"

#include <memory>
#include <string>

class Application;
class HostLoop;
class ZOApp;

// The desktop program's side of the host loop: it answers for the running
// application (readiness, back key, set-up thread, design units) and plays the
// run's script with the commands of every subsystem ("react", "dialog",
// "dump" and the player's own).
class ProgramAutomation : public HostAutomation {
public:
    explicit ProgramAutomation(HostLoop& loop) : loop_(loop) {}

    // Loads the script file (none for an empty path) and registers the owners'
    // script commands; false with "FILE:LINE: message".
    bool loadScript(const std::string& path, std::string& error);

    // A design point as host touch points (the inverse of the screen scaler's
    // mapping, then pixels to points).
    static ofPoint designPointToHostPoints(float designX, float designY, float retinaScale);

    bool applicationReady() override;
    void finishSetup() override;
    void backKey() override;
    // Handed to the current screen.
    void keyPressed(int key) override;
    void hover(float pointsX, float pointsY, float retinaScale) override;
    void wheel(float designX, float designY) override;
    ofPoint designToHostPoints(float designX, float designY, float retinaScale) override;
    bool hasScript() const override { return player_ != nullptr || autoplay_; }
    Outcome stepScript(std::string& error) override;
    void attachOverlay(const std::string& file) override;
    void releaseScriptObjects() override;

    // Starts the automatic player once set-up is complete and the main menu
    // shows; with `quitWhenDone` (a headless run, nobody watches) the run ends
    // when the player has stopped and the main menu shows again, and the
    // player waits a tenth of its drawn delays between moves.
    void setAutoplay(bool quitWhenDone);
    // Whether the automatic player has started and stopped again.
    bool isAutoplayDone() const { return autoplayDone_; }
    // The share of its drawn delays the automatic player waits in a headless run.
    static constexpr float kUnwatchedPace = 0.1f;
    // Whether it stopped short of the chain's end (its log line says why).
    bool isAutoplayFailed() const;

private:
    static ZOApp* zoApp();
    static Application* application();

    HostLoop& loop_;
    Script script_;
    std::unique_ptr<ScriptPlayer> player_;
    bool autoplay_ = false;
    bool autoplayQuits_ = false;
    bool autoplayStarted_ = false;
    bool autoplayDone_ = false;

    // One step of the automatic player's run.
    Outcome stepAutoplay();
    static std::string currentScreenName();
};
