/*
 * Counts nested pauses so that only the outermost one fires the hooks.
 */
#include "minigames/Pause.h"

void Pause::changePause(bool pause)
{
    if (pause) {
        if (++pauseCount_ == 1)
            onPaused();
    } else if (pauseCount_ > 0) {
        if (--pauseCount_ == 0)
            onResumed();
    }
}
