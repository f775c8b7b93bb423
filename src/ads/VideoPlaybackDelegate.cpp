/*
 * Default event handling for a movie listener: nothing is consumed.
 */
#include "ads/VideoPlaybackDelegate.h"

bool VideoPlaybackDelegate::onEvent(const Event&)
{
    return false;
}
