/*
 * Passes the end of the fade to the wait screen.
 */
#include "platform/ios/IOSWaitScreenDelegate.h"

#include "platform/ios/IOSWaitScreen.h"

void IOSWaitScreenDelegate::animationDidStop()
{
    if (screen_ != nullptr)
        screen_->viewRemoved();
}
