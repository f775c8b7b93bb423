/*
 * Waits for a slot's entry animation and then shows one arrow on its button. update() is meant to
 * be called repeatedly; the weak reference to the controller doubles as the "still pending" mark.
 */
#include "planet/MissionSlotPopup.h"

#include "animation/AnimationController.h"
#include "tutorial/ATutorial.h"
#include "ui/JButton.h"

MissionSlotPopup::MissionSlotPopup(JButton* button, AnimationController* controller, int direction)
    : button_(button), controller_(controller), direction_(direction)
{
}

JButton* MissionSlotPopup::getButton() const
{
    return button_.get();
}

int MissionSlotPopup::directionCode(char letter)
{
    switch (letter) {
    case 'U':
        return kUp;
    case 'L':
        return kLeft;
    case 'R':
        return kRight;
    case 'D':
        return kDown;
    default:
        return 0;
    }
}

void MissionSlotPopup::update()
{
    AnimationController* controller = controller_.get();
    JButton* button = button_.get();
    // A button or controller that no longer exists also ends up here, so the arrow is not shown
    // for a slot that is gone.
    if (controller == nullptr || button == nullptr || ATutorial::getActiveCount() != 0 || controller->isPlaying())
        return;
    showInWidget(button->getName() + "_popup", "NEW_MISSION_AVAILABLE", direction_, button, ofPoint());
    // Dropping the controller makes isPending() false and stops later calls at the check above.
    controller_.reset();
}
