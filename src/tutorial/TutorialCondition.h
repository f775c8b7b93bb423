#pragma once

#include "core/EventListener.h"
#include "model/LogicCondition.h"
#include "tutorial/TutorialPopup.h"

#include <string>

class Event;
class Game;
class Widget;

// The base of an episode's tutorial steps: a condition whose progress is a
// state number (0 start, 999 done), advanced by the events the step listens
// to. An evaluation does nothing while the step is settled; any of its events
// unsettles it, and the next evaluation clears its arrows and runs `step`
// again. Saved as the attribute "state" of the step's condition element.
class TutorialCondition : public LogicCondition, public EventListener {
public:
    static constexpr int kDone = 999;

    TutorialCondition();
    ~TutorialCondition() override;

    void saveState(TiXmlElement* element) override;
    // "state" when present (a text that is not wholly a number reads 0); unsettles.
    void loadState(const TiXmlElement* element) override;
    void reset() override;
    void setCompleted() override;
    bool isCompleted() override;
    bool check() override;
    // Unsettles the step; never consumes the event.
    bool onEvent(const Event& event) override;
    // One evaluation of the step's rules.
    virtual void step() = 0;

    int getState() const { return state_; }
    bool isSettled() const { return settled_; }
    TutorialPopup& getPopup() { return popup_; }

    // A whole unsigned decimal, or 0.
    static unsigned parseUnsigned(const char* text);

protected:
    // Sets the state; a change is traced.
    void setState(int state);
    void setSettled(bool settled) { settled_ = settled; }
    // The current screen, or null.
    static Widget* currentScreen();
    // Whether the screens are laid out in landscape.
    static bool isLandscape();
    // The current game, or null.
    static Game* currentGame();
    // Saves the current game.
    static void saveGame();

    TutorialPopup popup_;

private:
    bool settled_ = false;
    int state_ = 0;
};
