/*
 * Writes the inherited scaleAt result straight to a button, without the capture step of
 * ActionScale::apply.
 */
#include "animation/ActionButtonScale.h"

#include "ui/JButton.h"

void ActionButtonScale::apply(float value)
{
    if (auto* button = dynamic_cast<JButton*>(getTarget()))
        button->setPressScale(scaleAt(value));
    if (getLocalTime() >= getDuration())
        setFinished(true);
}
