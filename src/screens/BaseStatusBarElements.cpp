/*
 * Keeps one blink state for the class, made at the first call.
 */
#include "screens/BaseStatusBarElements.h"

ColorBlink& BaseStatusBarElements::sharedBlink()
{
    static ColorBlink blink;
    return blink;
}
