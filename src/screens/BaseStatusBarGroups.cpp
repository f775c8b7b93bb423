/*
 * Keeps one blink state for the class, made at the first call.
 */
#include "screens/BaseStatusBarGroups.h"

ColorBlink& BaseStatusBarGroups::sharedBlink()
{
    static ColorBlink blink;
    return blink;
}
