/*
 * Drives a fade and a growth through a group of its own: update and isFinished go straight to the
 * group, while setTarget and reverse reach the parts by name.
 */
#include "animation/EffectorWidgetPopup.h"

#include "animation/ActionScale.h"
#include "animation/EffectorWidgetAlpha.h"

namespace {

// The parts are added and looked up under these names, so both uses must agree.
const char* const kFade = "fade";
const char* const kGrow = "grow";

} // namespace

EffectorWidgetPopup::EffectorWidgetPopup()
{
    // Both parts are handed over as owned, so the group deletes them when they finish or when the
    // popup goes.
    auto* fade = new EffectorWidgetAlpha();
    fade->setFrom(0.0f);
    fade->setTo(1.0f);
    parts_.addNamed(kFade, fade, true);
    auto* grow = new ActionScale();
    grow->setFrom(0.5f);
    grow->setTo(1.0f);
    parts_.addNamed(kGrow, grow, true);
}

EffectorWidgetPopup::~EffectorWidgetPopup() = default;

void EffectorWidgetPopup::update(JTime dt)
{
    parts_.update(dt);
}

bool EffectorWidgetPopup::isFinished() const
{
    return parts_.isFinished();
}

void EffectorWidgetPopup::setTarget(Widget* widget)
{
    EffectorWidget::setTarget(widget);
    if (widget == nullptr)
        return;
    // The cast relies on both names holding EffectorWidget subclasses; a part of another kind
    // under either name would break it.
    for (const char* name : {kFade, kGrow}) {
        // A part that has finished has left the group.
        auto* part = static_cast<EffectorWidget*>(parts_.find(name));
        if (part == nullptr)
            continue;
        part->setTarget(widget);
        part->setDuration(getDuration());
        part->setModifier(getModifier());
    }
}

void EffectorWidgetPopup::reverse()
{
    for (const char* name : {kFade, kGrow})
        if (auto* part = static_cast<EffectorWidget*>(parts_.find(name)))
            part->reverse();
}
