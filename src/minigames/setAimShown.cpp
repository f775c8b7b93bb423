/*
 * Switches an aim's visibility with a fade between alpha 0 and 50.
 */
#include "minigames/setAimShown.h"

#include "graphics/graphic/AlphaEffector.h"
#include "minigames/RenderedTetrisElementAim.h"

void setAimShown(RenderedTetrisElementAim* aim, bool shown)
{
    if (aim == nullptr || aim->shown == shown)
        return;
    // A fade still running is finished and removed, so two never overlap.
    aim->completeEffectors();
    aim->clearEffectors();
    aim->addEffector(new graphic::AlphaEffector(0.0f, 0.3f, false, shown ? 0.0f : 50.0f, shown ? 50.0f : 0.0f));
    aim->shown = shown;
}
