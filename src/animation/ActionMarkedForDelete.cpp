/*
 * Sets its finished flag first and only then marks the target, so the action already counts as
 * done when markForRemoval runs.
 */
#include "animation/ActionMarkedForDelete.h"

#include "ui/Widget.h"

ActionMarkedForDelete::ActionMarkedForDelete() = default;

ActionMarkedForDelete::~ActionMarkedForDelete() = default;

void ActionMarkedForDelete::apply(float)
{
    setFinished(true);
    if (Widget* target = getTarget())
        target->markForRemoval();
}
