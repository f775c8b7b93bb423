#pragma once

#include "core/WeakRef.h"
#include "tutorial/TutorialPopup.h"

class AnimationController;
class JButton;

// The arrow that points out a new mission on its slot button, shown once the
// slot's entry animation has ended and no tutorial is active.
class MissionSlotPopup : public TutorialPopup {
public:
    MissionSlotPopup(JButton* button, AnimationController* controller, int direction);

    // Shows the arrow when it is due; it is shown only once.
    void update();

    JButton* getButton() const;
    bool isPending() const { return controller_.get() != nullptr; }
    int getDirection() const { return direction_; }

    // The arrow code of a direction letter: U 4, L 5, R 6, D 7, otherwise 0.
    static int directionCode(char letter);

private:
    WeakRef<JButton> button_;
    WeakRef<AnimationController> controller_;
    int direction_ = kLeft;
};
