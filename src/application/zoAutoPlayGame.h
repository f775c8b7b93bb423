#pragma once

#include "core/EventListener.h"
#include "core/TimerListener.h"

#include <cstddef>
#include <string>

class Dialog;
class JTime;
class Layout;

// Plays the main chain of packages by itself: opens the next unfinished
// package, has the game screen make its hinted reaction at random intervals,
// lets every result screen lead on through its own "back", and stops (back to
// the main menu) when the chain is finished, no package is left to open, or
// the player touches the game screen. One instance per process. Main thread.
//
// While it runs it looks at the program once a second (a step). A box shown
// over any screen is answered before anything else: a daily bonus is opened
// and taken, every other box is closed as by the back key (forced shut when
// it stays). A package that cannot be opened yet has the artifacts its
// episode needs assembled on the artifacts screen, through that screen's own
// submission; the episode tree's box for the package then makes it openable.
// When nothing happens for kQuietSteps steps away from the game screen the
// package is opened again. Progress is a discovery or a completed package:
// screens shown are none. The run ends short, with one log line and the main
// menu, when kStepBound steps pass without progress (a package that brings no
// "Groups", a game screen without a result, result screens that discover
// nothing), or an artifact cannot be assembled: not defined, an element not
// discovered yet, no attempts left, a refused submission.
class zoAutoPlayGame : public EventListener, public TimerListener {
public:
    static constexpr int kIdle = 0;
    static constexpr int kOpening = 1;
    static constexpr int kPlaying = 2;
    static constexpr int kStopping = 3;
    // The touch code of the debug action that starts it.
    static constexpr const char* kCheatCode = "4669";
    // The length of a step, and the steps without a discovery or a completed
    // package before the run ends short.
    static constexpr float kStepSeconds = 1.0f;
    static constexpr int kStepBound = 120;
    // Steps without a new screen or box, away from the game screen, before the
    // package is opened again.
    static constexpr int kQuietSteps = 30;
    // Steps a box may stay after its answer before it is forced shut.
    static constexpr int kBoxPatience = 5;

    static zoAutoPlayGame& instance();
    // Adds the start action to the program's debug actions (only armed ones
    // take it).
    static void registerCheat();
    // Starts a run unless one is going on.
    static void start();
    // The share of each drawn delay the player waits before its next move: 1
    // (2 to 37 s) unless set; a run that nobody watches may wait less. Values
    // outside (0, 1] are ignored.
    static void setPace(float share);
    float getPace() const { return pace_; }

    bool onEvent(const Event& event) override;
    // One step.
    void onTimer(const JTime& elapsed) override;

    bool isRunning() const { return running_; }
    int getState() const { return state_; }
    // Why the last run ended short of the chain's end; empty when it did not
    // (or none ended yet).
    const std::string& getFailure() const { return failure_; }
    // The first unlocked, unfinished package along the first chain's "next"
    // links; empty when there is none.
    static std::string choosePackage();
    // The delay before the next move, from two draws of the C generator.
    static float nextMoveDelay();

private:
    zoAutoPlayGame() = default;
    ~zoAutoPlayGame() override = default;

    // Runs the state's action, unless a box is shown (a later step then runs it).
    void step();
    void openPackage();
    void playMove();
    void stop();
    // Ends the run short: the log line, then stopping.
    void fail(const std::string& reason);
    void onScreen(Layout* layout);
    // Whether a box is shown or on its way; answers the one shown.
    bool answerBoxes();
    // Opens the present of a daily bonus box; false for any other box.
    static bool takeReward(Dialog* box);
    // Shows the artifacts screen for the artifact.
    void assemble(const std::string& artifact);
    // On the artifacts screen: the artifact's elements into the slots, then
    // the screen's submission.
    void submitArtifact(Layout* layout);
    // Has the episode tree open the package (its artifacts box leads on).
    void openThroughTree();
    void tapTree();
    // The package the game flow plays now (the chosen one without a flow).
    std::string playedPackage() const;
    // Whether every package of the played chain that has a game is completed.
    static bool chainFinished();
    // The elements discovered in every package plus the packages completed:
    // a discovery or a completion changes it, a screen shown does not.
    static size_t progressMeasure();
    static std::string currentScreenName();
    static std::string describeBox(Dialog* box);

    bool running_ = false;
    int state_ = kIdle;
    // The state's action waits for the boxes to go.
    bool due_ = false;
    std::string package_;
    // Steps since the run started or last made progress, and the progress
    // measured at the last step.
    int steps_ = 0;
    size_t progress_ = 0;
    // Steps away from the game screen with nothing new.
    int quietSteps_ = 0;
    // Seconds to the next move on the game screen; below 0 none is due.
    float moveWait_ = -1.0f;
    float pace_ = 1.0f;
    // The artifact being assembled, and whether it was submitted.
    std::string artifact_;
    bool submitted_ = false;
    // The episode tree is on its way and shall open the package.
    bool treePending_ = false;
    // The box last answered, the steps it has stayed since, and its text form.
    const Dialog* answered_ = nullptr;
    int answeredSteps_ = 0;
    std::string lastBox_;
    std::string failure_;
};
