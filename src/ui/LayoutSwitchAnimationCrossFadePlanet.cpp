/*
 * Fades two screens in opposite directions and, on the first apply of a switch, may start a scene
 * animation in the entered one.
 */
#include "ui/LayoutSwitchAnimationCrossFadePlanet.h"

#include "animation/AnimationController.h"
#include "ui/Layout.h"

LayoutSwitchAnimationCrossFadePlanet::LayoutSwitchAnimationCrossFadePlanet()
{
    setDuration(JTime::fromMilliseconds(kDurationMs));
}

void LayoutSwitchAnimationCrossFadePlanet::apply(float value)
{
    const float v = clampUnit(value);
    if (!prepared_) {
        // Set whether or not prepare finds anything to start, so the search is not repeated each
        // frame.
        prepared_ = true;
        prepare();
    }
    setScreenAlpha(oldRef(), 1.0f - v);
    setScreenAlpha(newRef(), v);
    if (getLocalTime() >= getDuration())
        setFinished(true);
}

void LayoutSwitchAnimationCrossFadePlanet::onFinished()
{
    makeOpaque();
    // Rearms the object, so that a further switch with it prepares again.
    prepared_ = false;
}

void LayoutSwitchAnimationCrossFadePlanet::prepare()
{
    auto* layout = dynamic_cast<Layout*>(getNewLayout());
    // The cast also gives null when the new screen is missing or already destroyed.
    if (layout == nullptr || layout->getLayoutName() != "Groups")
        return;
    if (auto* scene = layout->findChildAs<AnimationController>("show_scene", true))
        scene->play(true);
}
