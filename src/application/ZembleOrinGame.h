#pragma once

#include "core/EventListener.h"
#include "core/IReload.h"
#include "core/TimerListener.h"
#include "model/IZembleGame.h"
#include "ui/DialogDelegate.h"

#include <cstdint>
#include <memory>
#include <vector>

class ArtifactMng;
class JTime;
class MessageBoxRateNew;

// The product object of this game: registers the product's own classes,
// offers the rate prompt when the main chain reaches one of the configured
// counts of opened elements, and ticks the product's per-frame helpers every
// 1/30 s. Made by the set-up step through the factory under "current_game".
// It owns the artifact model, made anew by each `init`; main-game
// reactions and package resets update the planet and its missions; the
// planet's screen tutorials follow the current screen and its timer. Its
// promotion slots are still missing. Main thread after `init`.
//
// It keeps the rate box it queued last and deletes it a tick after the box
// and its feedback box were reported closed, or when it queues the next one.
class ZembleOrinGame : public IZembleGame,
                       public EventListener,
                       public TimerListener,
                       public IReload,
                       public DialogDelegate {
public:
    ZembleOrinGame();
    ~ZembleOrinGame() override;

    // The product's names in the class registry; once per process.
    static void registerClasses();
    // Whether an `init` in this process has made "TreeMainGame" the product's
    // episode tree.
    static bool hasTakenOverEpisodeTree();

    void init() override;
    void shutdown() override;
    void afterNotificationPlan() override {}
    bool onEvent(const Event& event) override;
    // Ticks the tutorials.
    void onTimer(const JTime& elapsed) override;
    // The rate box it queued closed.
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    // ---- artifacts
    // After a reaction: the log notification of newly available artifacts.
    void updateArtifacts() override;
    // "NEW_ARTIFACTS" with the count of new artifacts, when there are some.
    void announceNewArtifacts() override;
    // The artifact model; null before `init`.
    ArtifactMng* getArtifactMng() const { return artifactMng_.get(); }

    // ---- the planet
    // A new element to show on the planet or a completed mission.
    bool hasPlanetNews() override;
    // After a cloud download: the missions as their file holds them.
    void reload() override;

    // The main-chain count at which the rate box was last queued.
    int32_t getLastPromptCount() const { return lastPromptCount_; }
    bool isScheduled() const { return scheduled_; }
    // Rate boxes queued since made.
    size_t getRatePromptCount() const { return ratePrompts_; }
    // The rate box queued last while it lives.
    MessageBoxRateNew* getRateBox() const { return rateBox_.get(); }

private:
    // The planet's share of the events: main-game reactions and resets.
    void forwardToPlanet(const Event& event);
    // Saves the planet and frees it and the missions.
    static void closePlanet();

    // The planet's screen tutorials, registered in order, then their file read.
    static void startTutorials();
    // The current screen's name to the screen tutorials.
    static void forwardToTutorials();
    // Saves the screen tutorials and frees them and their manager.
    static void closeTutorials();

    // After a reaction: queues the rate box when the count is one of the
    // configured ones and differs from the last prompt's.
    void checkRatePrompt();

    // Made anew by each init (the one before deleted first).
    std::unique_ptr<ArtifactMng> artifactMng_;

    int32_t lastPromptCount_ = 0;
    bool scheduled_ = false;
    // Deletes the rate box a tick after it and its feedback were closed.
    void releaseRateBox();

    // The rate box queued last, alive while the dialog queue may show it.
    std::unique_ptr<MessageBoxRateNew> rateBox_;
    bool rateBoxClosed_ = false;
    // Closed and without feedback at an earlier tick: deleted at this one.
    bool rateBoxReleaseDue_ = false;
    size_t ratePrompts_ = 0;
};
