#pragma once

#include "core/EventListener.h"
#include "core/TimerListener.h"

#include <string>

class JTime;

// Plays the main chain of packages by itself: opens the next unfinished
// package, has the game screen make its hinted reaction at random intervals,
// lets every result screen lead on through its own "back", and stops (back to
// the main menu) when the chain is finished, no package is left to open, or
// the player touches the game screen. One instance per process. Main thread.
class zoAutoPlayGame : public EventListener, public TimerListener {
public:
    static constexpr int kIdle = 0;
    static constexpr int kOpening = 1;
    static constexpr int kPlaying = 2;
    static constexpr int kStopping = 3;
    // The touch code of the debug action that starts it.
    static constexpr const char* kCheatCode = "4669";

    static zoAutoPlayGame& instance();
    // Adds the start action to the program's debug actions (only armed ones
    // take it).
    static void registerCheat();
    // Starts a run unless one is going on.
    static void start();

    bool onEvent(const Event& event) override;
    void onTimer(const JTime& elapsed) override;

    bool isRunning() const { return running_; }
    int getState() const { return state_; }
    // The first unlocked, unfinished package along the first chain's "next"
    // links; empty when there is none.
    static std::string choosePackage();
    // The delay before the next move, from two draws of the C generator.
    static float nextMoveDelay();

private:
    zoAutoPlayGame() = default;
    ~zoAutoPlayGame() override = default;

    void step();
    void openPackage();
    void playMove();
    void stop();
    void scheduleNextMove();
    // Whether every package of the played chain that has a game is completed.
    static bool chainFinished();
    static std::string currentScreenName();

    bool running_ = false;
    int state_ = kIdle;
};
